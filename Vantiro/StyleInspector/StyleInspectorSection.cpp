/*
 * Turns a section into its heading, its identifier and its list of style fields through fixed
 * tables and switches. The panel walks allCases and asks fields for a section's rows, while the
 * section's widget takes its heading and object name from here. Nothing changes at run time, and
 * the order within a table is the order of the rows on screen.
 */
#include "Vantiro/StyleInspector/StyleInspectorSection.hpp"

namespace vantiro {

namespace StyleInspectorSections {

namespace {

constexpr std::array<StyleField, 4> appearanceFields{StyleField::strokeColor, StyleField::backgroundColor,
                                                     StyleField::fillStyle, StyleField::opacity};
constexpr std::array<StyleField, 3> strokeFields{StyleField::strokeWidth, StyleField::strokeStyle,
                                                 StyleField::freeDrawVariability};
constexpr std::array<StyleField, 5> textFields{StyleField::textColor, StyleField::textSize,
                                               StyleField::textFont, StyleField::textAlign,
                                               StyleField::verticalAlign};
constexpr std::array<StyleField, 2> arrowheadFields{StyleField::startArrowhead, StyleField::endArrowhead};

// Separate from title, so rewording a heading leaves the identifiers alone: "Appearance" goes with
// "style.inspector.section.appearance".
std::string_view caseName(StyleInspectorSection section) {
    switch (section) {
    case StyleInspectorSection::appearance:
        return "appearance";
    case StyleInspectorSection::stroke:
        return "stroke";
    case StyleInspectorSection::text:
        return "text";
    case StyleInspectorSection::arrowheads:
        return "arrowheads";
    }
    return "appearance";
}

} // namespace

// Returns string literals, so data() ends in a null character; StyleInspectorSectionView relies on
// that when it passes the pointer without a length.
std::string_view title(StyleInspectorSection section) {
    switch (section) {
    case StyleInspectorSection::appearance:
        return "Appearance";
    case StyleInspectorSection::stroke:
        return "Stroke";
    case StyleInspectorSection::text:
        return "Text";
    case StyleInspectorSection::arrowheads:
        return "Arrowheads";
    }
    return "Appearance";
}

std::string accessibilityIdentifier(StyleInspectorSection section) {
    return "style.inspector.section." + std::string(caseName(section));
}

// The span points into tables of static storage and stays valid after the call. A value outside
// the enumerators falls through to the appearance fields.
std::span<const StyleField> fields(StyleInspectorSection section) {
    switch (section) {
    case StyleInspectorSection::appearance:
        return appearanceFields;
    case StyleInspectorSection::stroke:
        return strokeFields;
    case StyleInspectorSection::text:
        return textFields;
    case StyleInspectorSection::arrowheads:
        return arrowheadFields;
    }
    return appearanceFields;
}

} // namespace StyleInspectorSections

} // namespace vantiro
