/*
 * Pins down how an element's stored style strings and numbers become colours, dashes, fill
 * patterns, line widths and corner radii. The first tests call RenderStyleResolver, whose
 * resolutions pair a value with a flag that says whether a fallback was used. The last test calls
 * ElementRenderBuilder, which reports such fallbacks as diagnostics appended to a list owned by
 * the caller. That list grows from call to call, so both the order of the calls and the clearing
 * between groups matter there.
 */
#include "DrawRendering/Style/ElementRenderStyle.hpp"
#include "DrawRendering/Style/RenderStyleResolver.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

namespace vantiro {
namespace {

// Colour channels are given from 0 to 255, but alpha is already a fraction from 0 to 1.
RenderColor styleRgba(double red, double green, double blue, double alpha) {
    return RenderColor::make(red / 255, green / 255, blue / 255, alpha);
}

// Unknown names such as "dots" or "wavy" are accepted here and only meet their fallback when
// resolved. Opacity is on a scale where 100 is the default, whereas the builder functions below
// take it as a separate fraction.
ElementStyle styleWith(std::string stroke, std::string background, std::string fillStyle, double width,
                       std::string strokeStyle, double opacity = 100) {
    return *ElementStyle::make(ColorString{std::move(stroke)}, ColorString{std::move(background)},
                               FillStyle::fromRawString(fillStyle), *Scalar::make(width),
                               StrokeStyle::fromRawString(strokeStyle), OpenInteger{1}, std::nullopt,
                               *Opacity::make(*Scalar::make(opacity)));
}

// The type is stored as a raw number, so unknown types can be made too. Without a value, the
// resolver has to supply its own default.
std::optional<ElementRoundness> styleRoundness(std::int64_t type,
                                               std::optional<double> value = std::nullopt) {
    ElementRoundness roundness;
    roundness.type = OpenInteger{type};
    if (value)
        roundness.value = *Scalar::make(*value);
    return roundness;
}

TEST(RenderStyleResolver, ParsesTransparentAndHexColoursOnly) {
    const RenderColor abc = styleRgba(0xaa, 0xbb, 0xcc, 1);
    struct Case {
        const char* label;
        std::string text;
        std::optional<RenderColor> color;
    };
    // Short forms double each digit: in "#abcd" the d becomes dd, which is 221, so alpha is
    // 221/255. Full-width letters and digits count as their plain forms. A letter followed by a
    // combining mark is one character and not a digit, so that text is rejected even though it
    // contains a, b and c. Spaces are not trimmed, and "transparent" is the one name accepted
    // here, in capitals as well.
    const Case cases[] = {
        {"three digits", "#abc", abc},
        {"three capital digits", "#ABC", abc},
        {"six digits", "#aabbcc", abc},
        {"four digits carry alpha", "#abcd", styleRgba(0xaa, 0xbb, 0xcc, 221.0 / 255)},
        {"eight digits carry alpha", "#FF000080", styleRgba(255, 0, 0, 128.0 / 255)},
        {"transparent in capitals", "TRANSPARENT", RenderColor::clear()},
        {"full-width small f", "#\uff46\uff46\uff46", RenderColor::make(1, 1, 1, 1)},
        {"full-width capital F lowers", "#\uff26\uff26\uff26", RenderColor::make(1, 1, 1, 1)},
        {"full-width digits", "#\uff10\uff18\uff10", styleRgba(0, 0x88, 0, 1)},
        {"leading space", " #fff", std::nullopt},
        {"trailing space", "#fff ", std::nullopt},
        {"two digits", "#ff", std::nullopt},
        {"five digits", "#fffff", std::nullopt},
        {"nine digits", "#fffffffff", std::nullopt},
        {"lone hash", "#", std::nullopt},
        {"colour name", "white", std::nullopt},
        {"no hash", "ffffff", std::nullopt},
        {"not hexadecimal", "#ggg", std::nullopt},
        {"digit with a combining mark is one character", "#a\u0301bc", std::nullopt},
        {"hash with a combining mark", "#\u0301abc", std::nullopt},
        {"functional notation", "rgb(0,0,0)", std::nullopt},
        {"empty", "", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(RenderStyleResolver::color(c.text), c.color);
    }
    EXPECT_EQ(RenderStyleResolver::color("#fff")->alpha, 1.0);
}

TEST(RenderStyleResolver, ColourVariantsSubstituteTheirFallbacks) {
    // The same unreadable text resolves differently by role: a fixed dark colour for strokes,
    // clear for backgrounds and opaque white for the canvas. The flag is set in all three cases,
    // so a caller can tell a substitute from a colour that was really stored.
    const ColorString bad{"#zzz"};
    EXPECT_EQ(RenderStyleResolver::strokeColor(bad),
              (RenderStyleResolution<RenderColor>{RenderStyleResolver::fallbackStrokeColor, true}));
    // The expected channel is 30/255, compared exactly.
    EXPECT_EQ(RenderStyleResolver::fallbackStrokeColor.red, 0.11764705882352941);
    EXPECT_EQ(RenderStyleResolver::backgroundColor(bad),
              (RenderStyleResolution<RenderColor>{RenderColor::clear(), true}));
    EXPECT_EQ(RenderStyleResolver::canvasColor(bad),
              (RenderStyleResolution<RenderColor>{RenderColor::make(1, 1, 1, 1), true}));
    EXPECT_EQ(RenderStyleResolver::canvasColor(ColorString{"#000"}),
              (RenderStyleResolution<RenderColor>{RenderColor::make(0, 0, 0, 1), false}));
}

TEST(RenderStyleResolver, DashesFillPatternsAndLineWidthsFollowTheStrokeWidth) {
    using Dash = RenderStyleResolution<RenderDashResolution>;
    EXPECT_EQ(RenderStyleResolver::dashPattern(StrokeStyle::fromRawString("dotted"), 2),
              (Dash{{DashPattern{{1.5, 8}}, StrokeCap::round}, false}));
    EXPECT_EQ(RenderStyleResolver::dashPattern(StrokeStyle::fromRawString("dashed"), 4),
              (Dash{{DashPattern{{8, 12}}, StrokeCap::butt}, false}));
    EXPECT_EQ(RenderStyleResolver::dashPattern(StrokeStyle::fromRawString("solid"), 4),
              (Dash{{std::nullopt, StrokeCap::butt}, false}));
    // An unknown style gives the same value as "solid", no dashes and butt caps; only the flag
    // tells them apart.
    EXPECT_EQ(RenderStyleResolver::dashPattern(StrokeStyle::fromRawString("wavy"), 4),
              (Dash{{std::nullopt, StrokeCap::butt}, true}));

    // Every pattern is laid at −41°, written out here rather than read from the resolver.
    const double angle = -41 * std::numbers::pi / 180;
    struct Case {
        const char* label;
        std::string style;
        double width;
        std::optional<RenderFillPattern> pattern;
        double lineWidth;
    };
    // The expected gaps are four times the stroke width, so 1 gives 4 and 3 gives 12, while width
    // 0 gives 1 because a gap of zero would put no distance between lines. The zigzag's extra
    // number is twice the width, 6 for 3. Line widths are half the stroke width but at least 0.5,
    // so widths 0 and 1 both give 0.5 and width 3 gives 1.5.
    const Case cases[] = {
        {.label = "hachure, width 0",
         .style = "hachure",
         .width = 0,
         .pattern = RenderFillPattern::hachure(1, angle),
         .lineWidth = 0.5},
        {.label = "cross-hatch, width 1",
         .style = "cross-hatch",
         .width = 1,
         .pattern = RenderFillPattern::crossHatch(4, angle),
         .lineWidth = 0.5},
        {.label = "zigzag, width 3",
         .style = "zigzag",
         .width = 3,
         .pattern = RenderFillPattern::zigzag(12, angle, 6),
         .lineWidth = 1.5},
        {.label = "solid",
         .style = "solid",
         .width = 3,
         .pattern = RenderFillPattern::solid(),
         .lineWidth = 1.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The second argument says whether there is a visible background to fill; with false, as
        // further down, there is no pattern at all.
        const auto resolved =
            RenderStyleResolver::fillPattern(FillStyle::fromRawString(c.style), true, c.width);
        EXPECT_EQ(resolved.value, c.pattern);
        EXPECT_FALSE(resolved.usedFallback);
        EXPECT_EQ(RenderStyleResolver::patternLineWidth(c.width), c.lineWidth);
    }
    const FillStyle unknown = FillStyle::fromRawString("dots");
    EXPECT_EQ(RenderStyleResolver::fillPattern(unknown, true, 2).value, RenderFillPattern::solid());
    EXPECT_TRUE(RenderStyleResolver::fillPattern(unknown, true, 2).usedFallback);
    // Without a background the unknown style is not reported either, since it has no effect on
    // what is drawn.
    EXPECT_EQ(RenderStyleResolver::fillPattern(unknown, false, 2),
              (RenderStyleResolution<std::optional<RenderFillPattern>>{std::nullopt, false}));
    // A NaN width gives the same results as width 0. NaN never equals itself, so if it reached the
    // pattern, this comparison would fail.
    EXPECT_EQ(RenderStyleResolver::fillPattern(FillStyle::fromRawString("hachure"), true, NAN).value,
              RenderFillPattern::hachure(1, angle));
    EXPECT_EQ(RenderStyleResolver::patternLineWidth(NAN), 0.5);
}

TEST(RenderStyleResolver, CornerRadiiAndCurvesFollowTheRoundnessType) {
    // The size is the length that proportional radii are taken from. One fallback flag serves both
    // resolver calls, because they must agree on which types are known.
    struct Case {
        const char* label;
        std::optional<ElementRoundness> roundness;
        double size;
        double radius;
        bool rounded;
        bool fallback;
    };
    // Types 1 and 2 take a quarter of the size: 30 gives 7.5 and 100 gives 25. Type 3 takes its
    // value, or 32 if it has none, capped at that same quarter: value 10 at size 30 is cut to 7.5,
    // but at size 300 the cap is 75 and 10 stands. An absent roundness and an unknown type both
    // give square corners, but only the unknown type is flagged.
    const Case cases[] = {
        {.label = "absent",
         .roundness = std::nullopt,
         .size = 30,
         .radius = 0,
         .rounded = false,
         .fallback = false},
        {.label = "type 1 proportional",
         .roundness = styleRoundness(1),
         .size = 30,
         .radius = 7.5,
         .rounded = true,
         .fallback = false},
        {.label = "type 2 proportional",
         .roundness = styleRoundness(2),
         .size = 100,
         .radius = 25,
         .rounded = true,
         .fallback = false},
        {.label = "type 3 value capped",
         .roundness = styleRoundness(3, 10),
         .size = 30,
         .radius = 7.5,
         .rounded = true,
         .fallback = false},
        {.label = "type 3 value below the cap",
         .roundness = styleRoundness(3, 10),
         .size = 300,
         .radius = 10,
         .rounded = true,
         .fallback = false},
        {.label = "type 3 default capped",
         .roundness = styleRoundness(3),
         .size = 30,
         .radius = 7.5,
         .rounded = true,
         .fallback = false},
        {.label = "type 3 default",
         .roundness = styleRoundness(3),
         .size = 300,
         .radius = 32,
         .rounded = true,
         .fallback = false},
        {.label = "unknown type",
         .roundness = styleRoundness(7),
         .size = 300,
         .radius = 0,
         .rounded = false,
         .fallback = true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(RenderStyleResolver::cornerRadius(c.roundness, c.size),
                  (RenderStyleResolution<double>{c.radius, c.fallback}));
        EXPECT_EQ(RenderStyleResolver::isRounded(c.roundness),
                  (RenderStyleResolution<bool>{c.rounded, c.fallback}));
    }
}

TEST(ElementRenderStyle, StrokeAndFillRecordEachFallbackInOrder) {
    // The builder functions append to this list and do not clear it, so the expected order below
    // comes from calling stroke before fill.
    std::vector<RenderDiagnostic> diagnostics;
    // All four strings are unknown to the resolver, yet only three diagnostics follow, because the
    // background falls back to clear and there is nothing left to fill.
    const ElementStyle broken = styleWith("#12", "#zzz", "dots", 2, "wavy", 50);
    const RenderStroke stroke = ElementRenderBuilder::stroke(broken, 0.5, diagnostics);
    EXPECT_EQ(stroke, (RenderStroke{RenderStyleResolver::fallbackStrokeColor.applyingOpacity(0.5), 2,
                                    std::nullopt, StrokeCap::butt}));
    EXPECT_EQ(ElementRenderBuilder::fill(broken, 0.5, diagnostics), std::nullopt);
    // The invisible background hides the unknown fill style.
    EXPECT_EQ(diagnostics,
              (std::vector{RenderDiagnostic::strokeColorFallback, RenderDiagnostic::strokeStyleFallback,
                           RenderDiagnostic::backgroundColorFallback}));

    diagnostics.clear();
    // With a visible background the unknown fill style now counts: it becomes solid and is
    // reported. The stroke width of 3 still sets the line width, 1.5.
    const ElementStyle unknownFill = styleWith("#000", "#ff0000", "dots", 3, "dotted");
    EXPECT_EQ(
        ElementRenderBuilder::fill(unknownFill, 1, diagnostics),
        (RenderFill{RenderPaint::color(RenderColor::make(1, 0, 0, 1)), RenderFillPattern::solid(), 1.5}));
    EXPECT_EQ(diagnostics, std::vector{RenderDiagnostic::fillStyleFallback});

    diagnostics.clear();
    // A transparent background is a valid choice, so there is no fill and no diagnostic. The
    // four-digit "#f000" has alpha 0 and is treated the same way.
    EXPECT_EQ(
        ElementRenderBuilder::fill(styleWith("#000", "transparent", "dots", 1, "solid"), 1, diagnostics),
        std::nullopt);
    EXPECT_EQ(ElementRenderBuilder::fill(styleWith("#000", "#f000", "hachure", 1, "solid"), 1, diagnostics),
              std::nullopt);
    // Opacity 0 is not the same as a transparent background: the colour itself is opaque, so the
    // fill exists and its paint merely ends up with alpha 0. Visibility is thus decided before
    // opacity is applied.
    const std::optional<RenderFill> faded =
        ElementRenderBuilder::fill(styleWith("#000", "#00f", "hachure", 1, "solid"), 0, diagnostics);
    ASSERT_TRUE(faded);
    EXPECT_EQ(faded->paint, RenderPaint::color(RenderColor::make(0, 0, 1, 0)));
    EXPECT_TRUE(diagnostics.empty());

    // The radius follows the shorter side: 30 / 4 = 7.5 caps the value 10. Taking the longer side,
    // 100, would give a cap of 25 and leave 10.
    EXPECT_EQ(ElementRenderBuilder::cornerRadius(styleRoundness(3, 10), 100, 30, diagnostics), 7.5);
    EXPECT_EQ(ElementRenderBuilder::cornerRadius(styleRoundness(3), 400, 300, diagnostics), 32);
    EXPECT_TRUE(diagnostics.empty());
    // The unknown type is the first call in this group to add a diagnostic; the two known ones
    // before it left the list empty.
    EXPECT_EQ(ElementRenderBuilder::cornerRadius(styleRoundness(7), 400, 300, diagnostics), 0);
    EXPECT_EQ(diagnostics, std::vector{RenderDiagnostic::roundnessFallback});
}

} // namespace
} // namespace vantiro
