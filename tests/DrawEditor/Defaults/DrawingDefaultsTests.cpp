/*
 * Checks the defaults given to new drawings, the colours and options they are made of, and the
 * store that holds them. The defaults are a plain value: tests copy the standard ones, change a
 * field and derive element styles from the copy. Options map to stored values and back, and a
 * stored value that matches no option gives an empty result. The store adds a preview on top, in
 * which begin records a baseline, set replaces the current value, and commit or revert closes it.
 */
#include "DrawEditor/Defaults/DrawingDefaults.hpp"
#include "DrawEditor/Defaults/DrawingDefaultsAccess.hpp"
#include "tests/DrawEditor/EditorTestSupport.hpp"

#include <gtest/gtest.h>

using namespace vantiro;
using namespace EditorTest;

TEST(DrawingDefaultsStandard, StylesShapesTextAndFreehandStrokes) {
    const DrawingDefaults& defaults = DrawingDefaults::standard();
    EXPECT_EQ(defaults.textSize, TextSizeOption::medium);
    EXPECT_EQ(DrawingOptions::fontFamily(defaults.textFont), 5);
    // Lines and arrows keep separate arrowhead pairs: a line has none at either end, an arrow has
    // one at its end only.
    EXPECT_EQ(defaults.lineArrowheads, (ArrowheadPair{ArrowheadOption::none, ArrowheadOption::none}));
    EXPECT_EQ(defaults.arrowheads(LinearToolKind::arrow),
              (ArrowheadPair{ArrowheadOption::none, ArrowheadOption::arrow}));
    EXPECT_EQ(defaults.freeDrawVariability, FreeDrawVariabilityOption::variable);

    const ElementStyle shape = defaults.shapeStyle();
    EXPECT_EQ(shape.strokeColor().rawValue, "#1e1e1e");
    EXPECT_EQ(shape.backgroundColor().rawValue, "transparent");
    EXPECT_EQ(shape.fillStyle(), FillStyle(FillStyle::Kind::solid));
    EXPECT_EQ(shape.strokeWidth().value(), 2.0);
    EXPECT_EQ(shape.strokeStyle(), StrokeStyle(StrokeStyle::Kind::solid));
    EXPECT_EQ(shape.roughness(), OpenInteger{1});
    EXPECT_FALSE(shape.roundness());
    EXPECT_EQ(shape.opacity().value().value(), 100.0);
    // Freehand strokes take their width from another scale, so the same defaults give 1 here and 2
    // for shapes.
    EXPECT_EQ(defaults.freeDrawStyle().strokeWidth().value(), 1.0);

    DrawingDefaults red = defaults;
    red.textColor = StyleColor::rgb(0xe0, 0x31, 0x31);
    red.strokeColor = StyleColor::rgb(0, 0, 0);
    // Text and shapes read different colour fields, so changing one does not show in the other.
    EXPECT_EQ(red.textStyle().strokeColor().rawValue, "#e03131");
    EXPECT_EQ(red.shapeStyle().strokeColor().rawValue, "#000000");

    red.setArrowheads({ArrowheadOption::dot, ArrowheadOption::bar}, LinearToolKind::line);
    EXPECT_EQ(red.lineArrowheads, (ArrowheadPair{ArrowheadOption::dot, ArrowheadOption::bar}));
    // Setting the pair for lines must leave the pair for arrows alone.
    EXPECT_EQ(red.arrowArrowheads, defaults.arrowArrowheads);
}

TEST(DrawingDefaultsEquality, ComparesColoursAsColours) {
    DrawingDefaults a = DrawingDefaults::standard();
    DrawingDefaults b = a;
    // The stored text differs from the standard "#1e1e1e" only in case, so the two values must be
    // equal, and equal values must also hash the same.
    b.strokeColor = *StyleColor::fromStoredString("#1E1E1E");
    EXPECT_EQ(a, b);
    EXPECT_EQ(std::hash<DrawingDefaults>{}(a), std::hash<DrawingDefaults>{}(b));
    b.backgroundColor = StyleColor::rgb(0, 0, 0);
    EXPECT_NE(a, b);
    // Transparent is a value of its own and not black, although it has no red, green or blue part
    // to show.
    EXPECT_NE(StyleColor::transparent(), StyleColor::rgb(0, 0, 0));
    b = a;
    b.opacity = *Opacity::make(Scalar::constant(50));
    EXPECT_NE(a, b);
}

TEST(StyleColorStoredText, ReadsOnlyTheStrictForm) {
    EXPECT_EQ(StyleColor::rgb(255, 170, 0).hexString(), "#ffaa00");
    EXPECT_EQ(StyleColor::transparent().hexString(), "transparent");
    EXPECT_FALSE(StyleColor::transparent().rgbHexString());
    EXPECT_EQ(StyleColor::fromStoredString("#FFAA00"), StyleColor::rgb(255, 170, 0));
    EXPECT_EQ(StyleColor::fromStoredString("transparent"), StyleColor::transparent());
    // Each string breaks one rule: three digits, no hash sign, a leading space, a capital letter
    // in the keyword, a digit that is not hexadecimal, and eight digits.
    for (const char* refused : {"#fa0", "ffaa00", " #ffaa00", "Transparent", "#ffaa0g", "#ffaa0000"}) {
        SCOPED_TRACE(refused);
        EXPECT_FALSE(StyleColor::fromStoredString(refused));
    }
}

TEST(DrawingOptionsMappings, MapOneToOneAndLeaveOtherStoredValuesWithoutOption) {
    using namespace DrawingOptions;
    // Going to the stored value and back must return the same option, which also proves that no
    // two options share a stored value.
    for (const FillStyleOption option : fillStyles)
        EXPECT_EQ(fillStyleOption(fillStyle(option)), option);
    EXPECT_EQ(fillStyle(FillStyleOption::crossHatch).rawString(), "cross-hatch");
    EXPECT_FALSE(fillStyleOption(FillStyle::fromRawString("dots")));
    for (const StrokeStyleOption option : strokeStyles)
        EXPECT_EQ(strokeStyleOption(strokeStyle(option)), option);
    for (const TextAlignOption option : textAligns)
        EXPECT_EQ(textAlignOption(textAlign(option)), option);
    for (const VerticalAlignOption option : verticalAligns)
        EXPECT_EQ(verticalAlignOption(verticalAlign(option)), option);
    for (const FreeDrawVariabilityOption option : freeDrawVariabilities)
        EXPECT_EQ(freeDrawVariabilityOption(variability(option)), option);
    EXPECT_FALSE(freeDrawVariabilityOption(FreeDrawVariability::other("wobbly")));
    for (const ArrowheadOption option : arrowheads)
        EXPECT_EQ(arrowheadOption(arrowhead(option)), option);
    // A missing arrowhead is a valid stored state and reads as none, whereas an unknown name such
    // as "crow" gives no option at all.
    EXPECT_EQ(arrowheadOption(std::nullopt), ArrowheadOption::none);
    EXPECT_EQ(arrowhead(ArrowheadOption::triangleOutline)->rawString(), "triangle_outline");
    EXPECT_FALSE(arrowheadOption(Arrowhead::fromRawString("crow")));

    // The same number can mean different things on the two scales: 0.5 is thin for freehand and
    // nothing for ordinary strokes, while 4 is bold only on the ordinary one.
    EXPECT_EQ(strokeWidthOption(0.5, StrokeWidthScale::freeDraw), StrokeWidthOption::thin);
    EXPECT_FALSE(strokeWidthOption(0.5, StrokeWidthScale::ordinary));
    EXPECT_EQ(strokeWidthOption(4.0), StrokeWidthOption::bold);
    EXPECT_FALSE(strokeWidthOption(4.0, StrokeWidthScale::freeDraw));
    EXPECT_FALSE(strokeWidthOption(1.5));
    EXPECT_EQ(textSizeOption(36), TextSizeOption::extraLarge);
    EXPECT_FALSE(textSizeOption(24));
    EXPECT_EQ(textFontOption(10), TextFontOption::assistant);
    EXPECT_FALSE(textFontOption(4));
    EXPECT_FALSE(textFontOption(11));

    EXPECT_EQ(title(FillStyleOption::crossHatch), "Cross-hatch");
    EXPECT_EQ(title(TextSizeOption::extraLarge), "XL");
    EXPECT_EQ(title(TextFontOption::lilitaOne), "Lilita One");
    EXPECT_EQ(title(ArrowheadOption::diamondOutline), "Diamond Outline");
    EXPECT_EQ(title(ArrowheadEnd::start), "Start");
}

TEST(DrawingDefaultsStorePreview, KeepsTheFirstBaselineAndIgnoresCallsOutOfState) {
    DrawingDefaultsStore store;
    DrawingDefaults faint = DrawingDefaults::standard();
    faint.opacity = *Opacity::make(Scalar::constant(20));
    DrawingDefaults fainter = faint;
    fainter.opacity = *Opacity::make(Scalar::constant(10));

    // No preview has begun, so none of these three calls may change the defaults or leave a
    // baseline.
    store.setPreview(faint);
    store.commitPreview();
    store.revertPreview();
    EXPECT_EQ(store.drawingDefaults(), DrawingDefaults::standard());
    EXPECT_FALSE(store.previewBaseline());

    store.beginPreview();
    store.setPreview(faint);
    // The second begin must not replace the baseline. If it did, revert would return to the
    // opacity of 20 instead of the standard defaults.
    store.beginPreview();
    store.setPreview(fainter);
    EXPECT_EQ(store.drawingDefaults(), fainter);
    store.revertPreview();
    EXPECT_EQ(store.drawingDefaults(), DrawingDefaults::standard());
    EXPECT_FALSE(store.previewBaseline());

    store.beginPreview();
    store.setPreview(faint);
    // An update during a preview leaves the preview open with its baseline.
    store.update(fainter);
    EXPECT_EQ(store.previewBaseline(), DrawingDefaults::standard());
    // Commit keeps the value from the update, not the earlier preview of 20, and drops the
    // baseline.
    store.commitPreview();
    EXPECT_EQ(store.drawingDefaults(), fainter);
    EXPECT_FALSE(store.previewBaseline());
}
