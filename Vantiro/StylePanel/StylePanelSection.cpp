/*
 * Answers three questions about a section through switches over the enumerators: its heading, its
 * identifier and the ordered fields of its rows. The identifier is built from the lower-case case
 * name, kept apart from the heading, so rewording a heading leaves identifiers as they are.
 */
#include "Vantiro/StylePanel/StylePanelSection.hpp"

namespace vantiro {

namespace StylePanelSections {

namespace {

// These arrays have static storage, so the spans that fields() hands out stay valid for the whole
// run. The order of the elements is the order callers see.
constexpr std::array<StyleField, 4> appearanceFields{StyleField::strokeColor, StyleField::backgroundColor,
                                                     StyleField::fillStyle, StyleField::opacity};
constexpr std::array<StyleField, 3> strokeFields{StyleField::strokeWidth, StyleField::strokeStyle,
                                                 StyleField::freeDrawVariability};
constexpr std::array<StyleField, 5> textFields{StyleField::textColor, StyleField::textSize,
                                               StyleField::textFont, StyleField::textAlign,
                                               StyleField::verticalAlign};
constexpr std::array<StyleField, 2> arrowheadFields{StyleField::startArrowhead, StyleField::endArrowhead};

std::string_view caseName(StylePanelSection section) {
    switch (section) {
    case StylePanelSection::appearance:
        return "appearance";
    case StylePanelSection::stroke:
        return "stroke";
    case StylePanelSection::text:
        return "text";
    case StylePanelSection::arrowheads:
        return "arrowheads";
    }
    // Reached only by a value outside the enumerators, such as one cast from an integer; title()
    // and fields() fall back to appearance too, so the three answers agree.
    return "appearance";
}

} // namespace

std::string_view title(StylePanelSection section) {
    switch (section) {
    case StylePanelSection::appearance:
        return "Appearance";
    case StylePanelSection::stroke:
        return "Stroke";
    case StylePanelSection::text:
        return "Text";
    case StylePanelSection::arrowheads:
        return "Arrowheads";
    }
    return "Appearance";
}

std::string accessibilityIdentifier(StylePanelSection section) {
    // The view is copied into a string because a literal and a string_view cannot be joined with
    // +. The text section gives "style.inspector.section.text".
    return "style.inspector.section." + std::string(caseName(section));
}

std::span<const StyleField> fields(StylePanelSection section) {
    switch (section) {
    case StylePanelSection::appearance:
        return appearanceFields;
    case StylePanelSection::stroke:
        return strokeFields;
    case StylePanelSection::text:
        return textFields;
    case StylePanelSection::arrowheads:
        return arrowheadFields;
    }
    return appearanceFields;
}

} // namespace StylePanelSections

} // namespace vantiro
