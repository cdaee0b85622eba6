// The fixed palette of the inspector's colour picker: fifteen colour families (twelve with five shades,
// lightest first, and three fixed colours) laid out as a three-by-five grid, six one-click colours per
// colour role, and the lookup from a colour back to its family and shade. Built once, never changed.
#pragma once

#include "DrawEditor/Defaults/StyleColor.hpp"

#include <array>
#include <optional>
#include <string_view>
#include <vector>

namespace vantiro {

// The inspector's three colour rows.
enum class StyleColorRole { stroke, fill, text };

// In palette order: matching walks the families in this order and the grid lays them out in it.
enum class StyleColorFamily {
    transparent,
    white,
    gray,
    black,
    bronze,
    cyan,
    blue,
    violet,
    grape,
    pink,
    green,
    teal,
    yellow,
    orange,
    red
};

struct StyleColorMatch {
    StyleColorFamily family = StyleColorFamily::transparent;
    // 1-based; absent for the fixed families.
    std::optional<int> shadeNumber;

    bool operator==(const StyleColorMatch&) const = default;
};

namespace StyleColorRoles {
inline constexpr std::array<StyleColorRole, 3> allCases{StyleColorRole::stroke, StyleColorRole::fill,
                                                        StyleColorRole::text};
std::string_view displayName(StyleColorRole role);
} // namespace StyleColorRoles

namespace StyleColorFamilies {
inline constexpr std::array<StyleColorFamily, 15> allCases{
    StyleColorFamily::transparent, StyleColorFamily::white,  StyleColorFamily::gray,
    StyleColorFamily::black,       StyleColorFamily::bronze, StyleColorFamily::cyan,
    StyleColorFamily::blue,        StyleColorFamily::violet, StyleColorFamily::grape,
    StyleColorFamily::pink,        StyleColorFamily::green,  StyleColorFamily::teal,
    StyleColorFamily::yellow,      StyleColorFamily::orange, StyleColorFamily::red};
std::string_view displayName(StyleColorFamily family);
// Transparent, #ffffff and #1e1e1e for the three families without shades; none for the others.
std::optional<StyleColor> fixedColor(StyleColorFamily family);
} // namespace StyleColorFamilies

namespace StyleColorPalette {
// The five shades, lightest first; none for transparent, white and black.
const std::vector<StyleColor>* shades(StyleColorFamily family);
const std::array<std::array<StyleColorFamily, 5>, 3>& familyRows();
const std::array<StyleColor, 6>& quickPicks(StyleColorRole role);
// 2 for fill, 5 for stroke and text.
int defaultShadeNumber(StyleColorRole role);
std::optional<StyleColor> color(StyleColorFamily family, int shadeNumber);
// The first family, in palette order, that holds the colour.
std::optional<StyleColorMatch> match(const StyleColor& color);
} // namespace StyleColorPalette

} // namespace vantiro

template <> struct std::hash<vantiro::StyleColorMatch> {
    std::size_t operator()(const vantiro::StyleColorMatch& match) const {
        return static_cast<std::size_t>(match.family) * 8 +
               static_cast<std::size_t>(match.shadeNumber.value_or(0));
    }
};
