// The names under which formats and their settings are known and remembered: "png", "svg",
// "png.scale", "svg.embedFonts". Stored as the bare string.
#pragma once

#include <functional>
#include <string>

namespace vantiro {

struct ExportFormatID {
    std::string rawValue;

    auto operator<=>(const ExportFormatID&) const = default;
};

struct ExportSettingID {
    std::string rawValue;

    auto operator<=>(const ExportSettingID&) const = default;
};

} // namespace vantiro

template <> struct std::hash<vantiro::ExportFormatID> {
    std::size_t operator()(const vantiro::ExportFormatID& id) const {
        return std::hash<std::string>{}(id.rawValue);
    }
};

template <> struct std::hash<vantiro::ExportSettingID> {
    std::size_t operator()(const vantiro::ExportSettingID& id) const {
        return std::hash<std::string>{}(id.rawValue);
    }
};
