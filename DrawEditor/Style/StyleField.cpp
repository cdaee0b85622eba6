#include "DrawEditor/Style/StyleField.hpp"

namespace vantiro {

namespace StyleFields {

namespace {
struct FieldNames {
    std::string_view commandID;
    std::string_view title;
};

constexpr std::array<FieldNames, 14> fieldNames{{
    {"style.color.stroke", "Stroke Color"},
    {"style.color.background", "Background Color"},
    {"style.fillStyle", "Fill Style"},
    {"style.strokeWidth", "Stroke Width"},
    {"style.strokeStyle", "Stroke Style"},
    {"style.opacity", "Opacity"},
    {"style.freeDraw.variability", "Width Variation"},
    {"style.color.text", "Text Color"},
    {"style.text.size", "Text Size"},
    {"style.text.font", "Font"},
    {"style.text.align", "Text Alignment"},
    {"style.vertical.align", "Vertical Alignment"},
    {"style.arrowhead.start", "Start Arrowhead"},
    {"style.arrowhead.end", "End Arrowhead"},
}};

bool isShapeTool(ToolID tool) {
    return tool == ToolID::rectangle || tool == ToolID::diamond || tool == ToolID::ellipse ||
           tool == ToolID::triangle;
}
bool isLinearTool(ToolID tool) {
    return tool == ToolID::arrow || tool == ToolID::line;
}
} // namespace

StyleCommandID commandID(StyleField field) {
    return StyleCommandID{std::string(fieldNames[static_cast<std::size_t>(field)].commandID)};
}

std::string_view title(StyleField field) {
    return fieldNames[static_cast<std::size_t>(field)].title;
}

bool applies(StyleField field, ToolID tool) {
    if (!ToolIDs::isDrawingTool(tool))
        return false;
    const bool shape = isShapeTool(tool);
    const bool linear = isLinearTool(tool);
    const bool pencil = tool == ToolID::pencil;
    const bool text = tool == ToolID::text;
    switch (field) {
    case StyleField::strokeColor:
    case StyleField::opacity:
        return true;
    case StyleField::backgroundColor:
    case StyleField::fillStyle:
        return shape || pencil;
    case StyleField::strokeWidth:
        return shape || linear || pencil;
    case StyleField::strokeStyle:
        return shape || linear;
    case StyleField::freeDrawVariability:
        return pencil;
    case StyleField::textColor:
    case StyleField::verticalAlign:
        return false;
    case StyleField::textSize:
    case StyleField::textFont:
    case StyleField::textAlign:
        return text;
    case StyleField::startArrowhead:
    case StyleField::endArrowhead:
        return linear;
    }
    return false;
}

} // namespace StyleFields

} // namespace vantiro
