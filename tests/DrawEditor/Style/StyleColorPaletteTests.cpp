/*
 * Checks how style colours are printed and read back, and how a colour is traced to its family and
 * shade in the palette. Reading has two forms: a strict one for stored text and a lenient one for
 * what a user types, and the table runs each string through both. The palette test looks colours
 * up by value and then walks the families the other way, from shade to colour and back.
 */
#include "DrawEditor/Style/StyleColorPalette.hpp"

#include <gtest/gtest.h>

namespace vantiro {

namespace {

TEST(StyleColorText, PrintsAndReadsStrictlyAndLeniently) {
    EXPECT_EQ(StyleColor::rgb(255, 170, 0).hexString(), "#ffaa00");
    EXPECT_EQ(StyleColor::transparent().hexString(), "transparent");
    EXPECT_FALSE(StyleColor::transparent().rgbHexString().has_value());

    const std::optional<StyleColor> orange = StyleColor::rgb(255, 170, 0);
    // Stays empty and marks the strings a reader must refuse.
    const std::optional<StyleColor> none;
    struct Case {
        const char* label;
        const char* text;
        std::optional<StyleColor> strict;
        std::optional<StyleColor> lenient;
    };
    // Strict reading takes a hash with six hex digits in either case, or the exact word
    // "transparent". Lenient reading also drops surrounding spaces, ignores the case of that word,
    // lets the hash be left out and doubles three digits, so " #FA0 " becomes ff, aa, 00. Five or
    // eight digits and colour names fail in both.
    const Case cases[] = {
        {"upper-case digits are the same colour", "#FFAA00", orange, orange},
        {"lower-case", "#ffaa00", orange, orange},
        {"three digits only typed", "#fa0", none, orange},
        {"no hash only typed", "ffaa00", none, orange},
        {"surrounding spaces only typed", " #FA0 ", none, orange},
        {"leading space", " #ffaa00", none, orange},
        {"transparent", "transparent", StyleColor::transparent(), StyleColor::transparent()},
        {"capital T only typed", "Transparent", none, StyleColor::transparent()},
        {"five digits", "#12345", none, none},
        {"two hashes", "##ffaa00", none, none},
        {"eight digits", "#ffaa0080", none, none},
        {"a colour name", "red", none, none},
        {"not hex", "#ggaa00", none, none},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(StyleColor::fromStoredString(c.text), c.strict);
        EXPECT_EQ(StyleColor::fromUserInput(c.text), c.lenient);
    }
    // Printing and strict reading round-trip every colour form the editor writes.
    for (const StyleColor color :
         {StyleColor::rgb(0, 0, 0), StyleColor::rgb(0x70, 0x48, 0xe8), StyleColor::transparent()})
        EXPECT_EQ(StyleColor::fromStoredString(color.hexString()), color);
}

TEST(StyleColorPalette, MatchesFamiliesAndShadesInPaletteOrder) {
    // Dereferences the strict reading directly, so it may only be given text which that form
    // accepts.
    const auto rgb = [](const char* text) { return *StyleColor::fromStoredString(text); };
    struct Case {
        const char* label;
        StyleColor color;
        // Empty for a colour outside the palette. A fixed colour does match, but with an empty
        // shade number.
        std::optional<StyleColorMatch> match;
    };
    const Case cases[] = {
        {"black is fixed", rgb("#1e1e1e"), StyleColorMatch{StyleColorFamily::black, std::nullopt}},
        {"white is fixed", rgb("#ffffff"), StyleColorMatch{StyleColorFamily::white, std::nullopt}},
        {"transparent", StyleColor::transparent(),
         StyleColorMatch{StyleColorFamily::transparent, std::nullopt}},
        {"red shade 2", rgb("#ffc9c9"), StyleColorMatch{StyleColorFamily::red, 2}},
        {"gray shade 5", rgb("#343a40"), StyleColorMatch{StyleColorFamily::gray, 5}},
        {"the quick pick in no family", rgb("#7048e8"), std::nullopt},
        {"an arbitrary colour", rgb("#123456"), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(StyleColorPalette::match(c.color), c.match);
    }
    // Every shade matches back to itself: no colour is in two lists.
    for (const StyleColorFamily family : StyleColorFamilies::allCases) {
        for (int shade = 1; shade <= 5; ++shade) {
            // A family without numbered shades, such as white, yields no colour here and is passed
            // over.
            if (const std::optional<StyleColor> color = StyleColorPalette::color(family, shade)) {
                EXPECT_EQ(StyleColorPalette::match(*color), (StyleColorMatch{family, shade}));
            }
        }
    }

    // Shade numbers start at 1 and end at 5, so 0 and 6 lie just outside; white has no shade 1 at
    // all.
    EXPECT_FALSE(StyleColorPalette::color(StyleColorFamily::red, 0));
    EXPECT_FALSE(StyleColorPalette::color(StyleColorFamily::red, 6));
    EXPECT_FALSE(StyleColorPalette::color(StyleColorFamily::white, 1));
    EXPECT_EQ(StyleColorPalette::quickPicks(StyleColorRole::text),
              StyleColorPalette::quickPicks(StyleColorRole::stroke));
    // The second fill pick is the same value as red shade 2 in the table above, in line with the
    // default fill shade of 2.
    EXPECT_EQ(StyleColorPalette::quickPicks(StyleColorRole::fill)[1], rgb("#ffc9c9"));
    // Indexes count from zero: third row, fifth entry.
    EXPECT_EQ(StyleColorPalette::familyRows()[2][4], StyleColorFamily::red);
    EXPECT_EQ(StyleColorPalette::defaultShadeNumber(StyleColorRole::fill), 2);
    EXPECT_EQ(StyleColorFamilies::displayName(StyleColorFamily::grape), "Grape");
    EXPECT_EQ(StyleColorRoles::displayName(StyleColorRole::fill), "Background");
}

} // namespace

} // namespace vantiro
