// Why a style change could not be planned: the planner's own refusals (a style record, stroke options or
// text payload that cannot be formed), or the errors of laying a changed text out again and of the
// element edits, passed on unchanged.
#pragma once

#include "DrawEditor/BoundText/BoundTextEditError.hpp"
#include "DrawEditor/Text/TextAutosizePolicy.hpp"
#include "DrawModel/Element/Edits/ElementMutationError.hpp"
#include "Platform/ErrorUnion.hpp"

#include <cstdint>

namespace vantiro {

enum class StyleMutationError : std::uint8_t {
    // The rewritten style record or free-draw stroke options are refused (a negative stroke width, a
    // streamline outside 0 to 1).
    invalidStyle,
    // The rewritten text payload is refused (font size or line height not above 0), or a text laid out
    // again is no longer a text.
    invalidTextPayload,
};

struct StylePlanError
    : ErrorUnion<StyleMutationError, TextAutosizeError, BoundTextEditError, ElementMutationError> {
    using ErrorUnion::ErrorUnion;
};

} // namespace vantiro
