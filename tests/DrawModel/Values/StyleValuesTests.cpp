/*
 * Checks how five style vocabularies (fill, stroke, text alignment, vertical alignment and
 * arrowhead) turn stored text into cases and back. A table-driven helper proves both directions
 * for the known texts, and a generic lambda proves that text outside the tables lands in the other
 * case with its spelling kept. The last test settles when two values are equal and when their
 * hashes must agree.
 */
#include "DrawModel/Values/Arrowhead.hpp"
#include "DrawModel/Values/FillStyle.hpp"
#include "DrawModel/Values/StrokeStyle.hpp"
#include "DrawModel/Values/TextAlign.hpp"
#include "DrawModel/Values/VerticalAlign.hpp"

#include <gtest/gtest.h>

#include <type_traits>

namespace vantiro {

namespace {

// The case type comes from the vocabulary itself, so the template argument of the helper also
// fixes which cases a table may list.
template <typename Enumeration> struct Row {
    const char* text;
    typename Enumeration::Kind kind;
};

// Every known text maps to its case and back; the text itself is what a file holds.
template <typename Enumeration> void expectKnownTexts(std::initializer_list<Row<Enumeration>> rows) {
    for (const Row<Enumeration>& row : rows) {
        // Names the row in a failure, since every row fails at the same three lines.
        SCOPED_TRACE(row.text);
        const Enumeration value = Enumeration::fromRawString(row.text);
        EXPECT_EQ(value.kind(), row.kind);
        EXPECT_EQ(value.rawString(), row.text);
        // A parsed value must equal one built straight from its case: reading "solid" gives the
        // same value as FillStyle(Kind::solid).
        EXPECT_EQ(value, Enumeration(row.kind));
    }
}

TEST(StyleValues, KnownTextsMapToTheirCases) {
    using F = FillStyle::Kind;
    // The template argument has to be written out, because it cannot be deduced from nested
    // braces.
    expectKnownTexts<FillStyle>({{"hachure", F::hachure},
                                 {"cross-hatch", F::crossHatch},
                                 {"solid", F::solid},
                                 {"zigzag", F::zigzag}});
    using S = StrokeStyle::Kind;
    expectKnownTexts<StrokeStyle>({{"solid", S::solid}, {"dashed", S::dashed}, {"dotted", S::dotted}});
    using T = TextAlign::Kind;
    expectKnownTexts<TextAlign>({{"left", T::left}, {"center", T::center}, {"right", T::right}});
    using V = VerticalAlign::Kind;
    expectKnownTexts<VerticalAlign>({{"top", V::top}, {"middle", V::middle}, {"bottom", V::bottom}});
    using A = Arrowhead::Kind;
    expectKnownTexts<Arrowhead>({{"arrow", A::arrow},
                                 {"bar", A::bar},
                                 {"dot", A::dot},
                                 {"triangle", A::triangle},
                                 {"triangle_outline", A::triangleOutline},
                                 {"circle", A::circle},
                                 {"circle_outline", A::circleOutline},
                                 {"diamond", A::diamond},
                                 {"diamond_outline", A::diamondOutline}});
}

TEST(StyleValues, UnknownTextIsKeptVerbatim) {
    // Taking the value as auto lets one check serve every vocabulary; decltype then finds the
    // matching other case.
    const auto check = [](auto value, std::string_view text) {
        SCOPED_TRACE(text);
        EXPECT_EQ(value.kind(), decltype(value)::Kind::other);
        EXPECT_EQ(value.rawString(), text);
    };
    // The enumerator's spelling is not the stored one: only "cross-hatch" reads as crossHatch.
    check(FillStyle::fromRawString("crossHatch"), "crossHatch");
    // Matching is case-sensitive, so this is unknown text and not the solid case.
    check(FillStyle::fromRawString("Solid"), "Solid");
    check(FillStyle::fromRawString("dots"), "dots");
    // One space in place of the underscore is enough to miss triangle_outline.
    check(Arrowhead::fromRawString("triangle outline"), "triangle outline");
    check(Arrowhead::fromRawString("crowfoot_many"), "crowfoot_many");
    // Empty text is kept like other unknown text; it is neither refused nor replaced by a default.
    check(StrokeStyle::fromRawString(""), "");
    // The leading space survives, so text is not trimmed before matching.
    check(TextAlign::fromRawString(" left"), " left");
    check(VerticalAlign::fromRawString("baseline"), "baseline");
}

TEST(StyleValues, OtherEqualsOnlyOtherWithEquivalentText) {
    // Here the accented letter is one code point; the next line spells it as e followed by a
    // combining accent. The bytes differ, but the texts are canonically equivalent.
    const FillStyle unknown = FillStyle::fromRawString("cr\u00e9pe");
    EXPECT_EQ(unknown, FillStyle::fromRawString("cre\u0301pe"));
    // Equal values must hash alike, or an unordered container would hold both spellings.
    EXPECT_EQ(std::hash<FillStyle>{}(unknown),
              std::hash<FillStyle>{}(FillStyle::fromRawString("cre\u0301pe")));
    // Equivalence does not go as far as dropping the accent.
    EXPECT_NE(unknown, FillStyle::fromRawString("crepe"));
    EXPECT_NE(FillStyle::fromRawString("Solid"), FillStyle(FillStyle::Kind::solid));
    // Hashes of unequal values may collide in general; this asks only that these two cases do not.
    EXPECT_NE(std::hash<FillStyle>{}(FillStyle::Kind::solid),
              std::hash<FillStyle>{}(FillStyle::Kind::zigzag));
    // Same stored text, different vocabularies.
    static_assert(!std::is_same_v<FillStyle, StrokeStyle>);
    EXPECT_EQ(FillStyle(FillStyle::Kind::solid).rawString(),
              StrokeStyle(StrokeStyle::Kind::solid).rawString());
}

} // namespace

} // namespace vantiro
