// Where a document that failed to parse breaks its text encoding: the first byte that is not UTF-8, or
// the first "\u" escape of a lone surrogate, with the path of the value or key it sits in. Asked only
// after a parse failed, so that a refused document says where to look.
#pragma once

#include "DrawPersistence/Codec/DocumentLocation.hpp"

#include <cstddef>
#include <optional>
#include <string_view>

namespace vantiro {

struct TextEncodingFault {
    std::size_t byteOffset = 0;
    // The string value's path; for a key, the path of the object that holds it. Absent when the fault
    // lies outside every string or the text is too broken before it to follow.
    std::optional<DocumentLocation> location;

    bool operator==(const TextEncodingFault&) const = default;

    static std::optional<TextEncodingFault> find(std::string_view text);
};

} // namespace vantiro
