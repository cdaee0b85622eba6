#include "DrawEditor/Style/StyleColorPalette.hpp"

#include <cstdint>
#include <unordered_map>

namespace vantiro {

namespace {

constexpr StyleColor hex(std::uint32_t value) {
    return StyleColor::rgb(static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 8),
                           static_cast<std::uint8_t>(value));
}

constexpr StyleColor paletteBlack = hex(0x1e1e1e);
constexpr StyleColor paletteWhite = hex(0xffffff);

// Built on first use; a function-local static is initialised once, thread-safely.
const std::unordered_map<StyleColorFamily, std::vector<StyleColor>>& shadeTable() {
    static const std::unordered_map<StyleColorFamily, std::vector<StyleColor>> table = [] {
        auto row = [](std::initializer_list<std::uint32_t> values) {
            std::vector<StyleColor> colors;
            for (const std::uint32_t value : values)
                colors.push_back(hex(value));
            return colors;
        };
        std::unordered_map<StyleColorFamily, std::vector<StyleColor>> built;
        built[StyleColorFamily::gray] = row({0xf8f9fa, 0xe9ecef, 0xced4da, 0x868e96, 0x343a40});
        built[StyleColorFamily::bronze] = row({0xf8f1ee, 0xeaddd7, 0xd2bab0, 0xa18072, 0x846358});
        built[StyleColorFamily::cyan] = row({0xe3fafc, 0x99e9f2, 0x3bc9db, 0x15aabf, 0x0c8599});
        built[StyleColorFamily::blue] = row({0xe7f5ff, 0xa5d8ff, 0x4dabf7, 0x228be6, 0x1971c2});
        built[StyleColorFamily::violet] = row({0xf3f0ff, 0xd0bfff, 0x9775fa, 0x7950f2, 0x6741d9});
        built[StyleColorFamily::grape] = row({0xf8f0fc, 0xeebefa, 0xda77f2, 0xbe4bdb, 0x9c36b5});
        built[StyleColorFamily::pink] = row({0xfff0f6, 0xfcc2d7, 0xf783ac, 0xe64980, 0xc2255c});
        built[StyleColorFamily::green] = row({0xebfbee, 0xb2f2bb, 0x69db7c, 0x40c057, 0x2f9e44});
        built[StyleColorFamily::teal] = row({0xe6fcf5, 0x96f2d7, 0x38d9a9, 0x12b886, 0x099268});
        built[StyleColorFamily::yellow] = row({0xfff9db, 0xffec99, 0xffd43b, 0xfab005, 0xf08c00});
        built[StyleColorFamily::orange] = row({0xfff4e6, 0xffd8a8, 0xffa94d, 0xfd7e14, 0xe8590c});
        built[StyleColorFamily::red] = row({0xfff5f5, 0xffc9c9, 0xff8787, 0xfa5252, 0xe03131});
        return built;
    }();
    return table;
}

} // namespace

namespace StyleColorRoles {
std::string_view displayName(StyleColorRole role) {
    switch (role) {
    case StyleColorRole::stroke:
        return "Stroke";
    case StyleColorRole::fill:
        return "Background";
    case StyleColorRole::text:
        return "Text";
    }
    return "Stroke";
}
} // namespace StyleColorRoles

namespace StyleColorFamilies {
std::string_view displayName(StyleColorFamily family) {
    static constexpr std::array<std::string_view, 15> names{
        "Transparent", "White", "Gray",  "Black", "Bronze", "Cyan",   "Blue", "Violet",
        "Grape",       "Pink",  "Green", "Teal",  "Yellow", "Orange", "Red"};
    return names[static_cast<std::size_t>(family)];
}

std::optional<StyleColor> fixedColor(StyleColorFamily family) {
    switch (family) {
    case StyleColorFamily::transparent:
        return StyleColor::transparent();
    case StyleColorFamily::white:
        return paletteWhite;
    case StyleColorFamily::black:
        return paletteBlack;
    default:
        return std::nullopt;
    }
}
} // namespace StyleColorFamilies

namespace StyleColorPalette {

const std::vector<StyleColor>* shades(StyleColorFamily family) {
    const auto& table = shadeTable();
    const auto found = table.find(family);
    return found == table.end() ? nullptr : &found->second;
}

const std::array<std::array<StyleColorFamily, 5>, 3>& familyRows() {
    using F = StyleColorFamily;
    static constexpr std::array<std::array<StyleColorFamily, 5>, 3> rows{{
        {F::transparent, F::white, F::gray, F::black, F::bronze},
        {F::cyan, F::blue, F::violet, F::grape, F::pink},
        {F::green, F::teal, F::yellow, F::orange, F::red},
    }};
    return rows;
}

const std::array<StyleColor, 6>& quickPicks(StyleColorRole role) {
    static constexpr std::array<StyleColor, 6> fill{
        StyleColor::transparent(), hex(0xffc9c9), hex(0xa5d8ff), hex(0xb2f2bb), hex(0xffec99), hex(0xd0bfff)};
    // The last is in no family.
    static constexpr std::array<StyleColor, 6> stroke{paletteBlack,  hex(0xe03131), hex(0x1971c2),
                                                      hex(0x2f9e44), hex(0xf08c00), hex(0x7048e8)};
    return role == StyleColorRole::fill ? fill : stroke;
}

int defaultShadeNumber(StyleColorRole role) {
    return role == StyleColorRole::fill ? 2 : 5;
}

std::optional<StyleColor> color(StyleColorFamily family, int shadeNumber) {
    const std::vector<StyleColor>* list = shades(family);
    if (list == nullptr || shadeNumber < 1 || shadeNumber > static_cast<int>(list->size()))
        return std::nullopt;
    return (*list)[static_cast<std::size_t>(shadeNumber - 1)];
}

std::optional<StyleColorMatch> match(const StyleColor& color) {
    for (const StyleColorFamily family : StyleColorFamilies::allCases) {
        if (const std::optional<StyleColor> fixed = StyleColorFamilies::fixedColor(family)) {
            if (*fixed == color)
                return StyleColorMatch{family, std::nullopt};
            continue;
        }
        const std::vector<StyleColor>& list = *shades(family);
        for (std::size_t i = 0; i < list.size(); ++i)
            if (list[i] == color)
                return StyleColorMatch{family, static_cast<int>(i + 1)};
    }
    return std::nullopt;
}

} // namespace StyleColorPalette

} // namespace vantiro
