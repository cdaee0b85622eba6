// The fourteen style fields the inspector edits, each with the command identifier its control and the
// logs use, its English title (also the undo name of a change), and whether it belongs to the drawing
// defaults of a tool, which decides what a change with nothing selected addresses.
#pragma once

#include "DrawEditor/Session/ToolID.hpp"

#include <array>
#include <functional>
#include <string>
#include <string_view>

namespace vantiro {

enum class StyleField {
    strokeColor,
    backgroundColor,
    fillStyle,
    strokeWidth,
    strokeStyle,
    opacity,
    freeDrawVariability,
    textColor,
    textSize,
    textFont,
    textAlign,
    verticalAlign,
    startArrowhead,
    endArrowhead
};

// Names a style command in logs and the inspector's field control; stored and compared exactly as written.
struct StyleCommandID {
    std::string rawValue;

    bool operator==(const StyleCommandID&) const = default;
};

namespace StyleFields {

inline constexpr std::array<StyleField, 14> allCases{StyleField::strokeColor,
                                                     StyleField::backgroundColor,
                                                     StyleField::fillStyle,
                                                     StyleField::strokeWidth,
                                                     StyleField::strokeStyle,
                                                     StyleField::opacity,
                                                     StyleField::freeDrawVariability,
                                                     StyleField::textColor,
                                                     StyleField::textSize,
                                                     StyleField::textFont,
                                                     StyleField::textAlign,
                                                     StyleField::verticalAlign,
                                                     StyleField::startArrowhead,
                                                     StyleField::endArrowhead};

StyleCommandID commandID(StyleField field);
std::string_view title(StyleField field);
// False for every field with the select and hand tools; text colour and vertical alignment apply to no
// tool (the text tool's colour is its stroke colour; vertical alignment is written only on labels).
bool applies(StyleField field, ToolID tool);

} // namespace StyleFields

} // namespace vantiro

template <> struct std::hash<vantiro::StyleCommandID> {
    std::size_t operator()(const vantiro::StyleCommandID& id) const {
        return std::hash<std::string>{}(id.rawValue);
    }
};
