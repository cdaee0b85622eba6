// One representation of the clipboard's content as a paste offers it: a pasteboard type identifier and
// the bytes under it.
#pragma once

#include <string>
#include <string_view>

namespace vantiro {

struct ClipboardRepresentation {
    std::string identifier;
    std::string data;

    // The system's own pasteboard type for copied scene content.
    static constexpr std::string_view sceneFragmentIdentifier = "com.vantiro.mac.scene-fragment";
    static constexpr std::string_view plainTextIdentifier = "public.utf8-plain-text";

    bool operator==(const ClipboardRepresentation&) const = default;
};

} // namespace vantiro
