// The four groups in which the style inspector arranges its rows, each with its heading, the identifier
// its container carries and the fields of its rows in order. Every style field belongs to exactly one.
#pragma once

#include "DrawEditor/Style/StyleField.hpp"

#include <array>
#include <span>
#include <string>
#include <string_view>

namespace vantiro {

enum class StylePanelSection { appearance, stroke, text, arrowheads };

namespace StylePanelSections {

inline constexpr std::array<StylePanelSection, 4> allCases{StylePanelSection::appearance,
                                                           StylePanelSection::stroke, StylePanelSection::text,
                                                           StylePanelSection::arrowheads};

std::string_view title(StylePanelSection section);
// "style.inspector.section." and the case name.
std::string accessibilityIdentifier(StylePanelSection section);
std::span<const StyleField> fields(StylePanelSection section);

} // namespace StylePanelSections

} // namespace vantiro
