// The four groups in which the style inspector arranges its rows, each with its heading, the identifier
// its container carries and the fields of its rows in order. Every style field belongs to exactly one.
#pragma once

#include "DrawEditor/Style/StyleField.hpp"

#include <array>
#include <span>
#include <string>
#include <string_view>

namespace vantiro {

enum class StyleInspectorSection { appearance, stroke, text, arrowheads };

namespace StyleInspectorSections {

inline constexpr std::array<StyleInspectorSection, 4> allCases{
    StyleInspectorSection::appearance, StyleInspectorSection::stroke, StyleInspectorSection::text,
    StyleInspectorSection::arrowheads};

std::string_view title(StyleInspectorSection section);
// "style.inspector.section." and the case name.
std::string accessibilityIdentifier(StyleInspectorSection section);
std::span<const StyleField> fields(StyleInspectorSection section);

} // namespace StyleInspectorSections

} // namespace vantiro
