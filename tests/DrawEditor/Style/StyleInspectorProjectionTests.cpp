/*
 * Checks how a selection, a tool and the drawing defaults are folded into one state per style
 * field for an inspector. Scenes are built in memory, turned into snapshots and projected either
 * through make, which chooses between selection and defaults, or directly through ofTargets and
 * ofDefaults. The resulting states are uniform (with a flag for values borrowed from the
 * defaults), mixed, not applicable or unavailable. Nothing is shared between the tests; those that
 * need odd defaults change a local copy of the standard ones.
 */
#include "DrawEditor/Style/StyleInspectorProjection.hpp"
#include "tests/DrawEditor/EditorTestSupport.hpp"
#include "tests/DrawEditor/Handles/HandleTestSupport.hpp"
#include "tests/DrawEditor/Style/StyleTestSupport.hpp"

#include <gtest/gtest.h>

namespace vantiro {

namespace {

using namespace EditorTest;

// Passes the select tool, so these projections get their values from the selected elements; the
// defaults matter only as a fallback for stored values that match no option.
StyleInspectorProjection projectionOf(const std::vector<Element>& elements,
                                      std::initializer_list<const char*> selected,
                                      const DrawingDefaults& defaults = DrawingDefaults::standard()) {
    return StyleInspectorProjection::make(snapshotOf(elements), ids(selected), ToolID::select, defaults);
}

// A field is folded by comparing parsed values rather than stored text. The changed defaults
// differ from what the elements hold, so a fallback result can be told apart from a value that was
// really read.
TEST(StyleInspectorProjection, FoldsStoredValuesIntoUniformFallbackOrMixed) {
    DrawingDefaults defaults = DrawingDefaults::standard();
    defaults.strokeColor = StyleColor::rgb(1, 2, 3);
    defaults.strokeWidth = StrokeWidthOption::bold;
    const auto stroked = [](const char* id, const char* color) {
        return withStrokeColor(rectangle(id, 0, 0, 10, 10), color);
    };
    struct Case {
        const char* label;
        const char* first;
        const char* second;
        StyleFieldState<StyleColor> expected;
    };
    // The second argument of uniform is true when the value came from the defaults. With "red"
    // twice the texts agree, so the default rgb(1, 2, 3) is shown and flagged; "red" and "blue"
    // both fail to parse but still differ as text, so they give mixed instead of one shared
    // fallback.
    const Case cases[] = {
        {"case of the digits does not matter", "#1e1e1e", "#1E1E1E",
         StyleFieldState<StyleColor>::uniform(StyleColor::rgb(0x1e, 0x1e, 0x1e), false)},
        {"one unreadable text falls back to the defaults", "red", "red",
         StyleFieldState<StyleColor>::uniform(StyleColor::rgb(1, 2, 3), true)},
        {"two unreadable texts are mixed", "red", "blue", StyleFieldState<StyleColor>::mixed()},
        {"two colours are mixed", "#000000", "#ffffff", StyleFieldState<StyleColor>::mixed()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const StyleInspectorProjection projection =
            projectionOf({stroked("a", c.first), stroked("b", c.second)}, {"a", "b"}, defaults);
        EXPECT_EQ(projection.strokeColor, c.expected);
        EXPECT_EQ(projection.source, StyleInspectorSource::selection(2));
    }

    // Widths compare by option on each element's own scale: ink 1 and a rectangle's 2 are both medium.
    const Element ink = inkThrough("ink", {point(0, 0), point(5, 5), point(10, 0)});
    const StyleInspectorProjection widths =
        projectionOf({withStrokeWidth(ink, 1), rectangle("r", 0, 0, 10, 10)}, {"ink", "r"}, defaults);
    EXPECT_EQ(widths.strokeWidth,
              StyleFieldState<StrokeWidthOption>::uniform(StrokeWidthOption::medium, false));
    EXPECT_EQ(widths.strokeStyle.value(), StrokeStyleOption::solid); // ink has no stroke style
    // A width of 3 on a rectangle matches no option, so the projection shows the default, bold,
    // with the fallback flag set.
    const StyleInspectorProjection odd =
        projectionOf({withStrokeWidth(rectangle("r", 0, 0, 10, 10), 3)}, {"r"}, defaults);
    EXPECT_EQ(odd.strokeWidth, StyleFieldState<StrokeWidthOption>::uniform(StrokeWidthOption::bold, true));
}

// Each field folds the elements it writes itself, not those of a neighbouring field: it applies to a lone
// target exactly when that target has a write target for it.
TEST(StyleInspectorProjection, EachFieldAppliesExactlyWhereItWrites) {
    // Box, arrow and line each carry a label, because the text fields of a container reach its
    // label. The note and the ink stroke carry none.
    const Element box = naming(rectangle("box", 0, 0, 100, 60), "box-label");
    const Element arrow = naming(linearThrough("arrow", {point(0, 0), point(100, 0)}), "arrow-label");
    const Element line =
        naming(linearThrough("line", {point(0, 50), point(100, 50)}, {.arrow = false}), "line-label");
    const std::vector<Element> elements{box,
                                        label("box-label", "box"),
                                        arrow,
                                        label("arrow-label", "arrow"),
                                        line,
                                        label("line-label", "line"),
                                        text("note", 300, 0),
                                        inkThrough("ink", {point(0, 0), point(5, 5), point(10, 0)})};
    const SceneSnapshot snapshot = snapshotOf(elements);
    for (const char* selected : {"box", "arrow", "line", "note", "ink"}) {
        SCOPED_TRACE(selected);
        // Selecting one id at a time keeps the fold to a single target, so the field's state can
        // be compared directly with that target's own write list.
        const std::vector<StyleTarget> targets = StyleTarget::collect(snapshot, ids({selected}));
        ASSERT_EQ(targets.size(), 1u);
        const StyleInspectorProjection projection =
            StyleInspectorProjection::ofTargets(targets, DrawingDefaults::standard());
        // Looping over allCases brings a newly added field under this check without a change here.
        for (const StyleField field : StyleFields::allCases) {
            SCOPED_TRACE(StyleFields::commandID(field).rawValue);
            EXPECT_EQ(projection.isApplicable(field), !targets[0].writeTargets(field).empty());
            // These targets are all unlocked, so a field that applies can also be edited.
            EXPECT_EQ(projection.isEditable(field), projection.isApplicable(field));
        }
    }
}

// Only the box is selected, yet its label takes part because opacity writes both. The values 100
// and 50 disagree, so the field is mixed, while the slider still needs one starting position: (100
// + 50) / 2 = 75.
TEST(StyleInspectorProjection, SeedsTheOpacitySliderWithTheMeanOfContainerAndLabel) {
    const Element box = withOpacity(naming(rectangle("box", 0, 0, 100, 60), "box-label"), 100);
    const StyleInspectorProjection projection =
        projectionOf({box, withOpacity(label("box-label", "box"), 50)}, {"box"});
    EXPECT_EQ(projection.opacity, StyleFieldState<Opacity>::mixed());
    ASSERT_TRUE(projection.opacitySeed.has_value());
    EXPECT_EQ(projection.opacitySeed->value().value(), 75.0);
    EXPECT_TRUE(projection.hasTextFields());
    // The text size is read from the label, since the box has no text of its own.
    EXPECT_EQ(projection.textSize, StyleFieldState<TextSizeOption>::uniform(TextSizeOption::medium, false));
    // The selection is a container, so the stroke colour is its outline and the label's colour
    // stays a separate field.
    EXPECT_FALSE(projection.strokeColorRepresentsText);
}

// The stored text "ink" is not a readable colour, which forces the fallback. It must come from the
// default text colour, rgb(9, 9, 9), and not from the default stroke colour, because both targets
// are standalone texts.
TEST(StyleInspectorProjection, StandaloneTextsPresentTheStrokeColourAsTextColour) {
    DrawingDefaults defaults = DrawingDefaults::standard();
    defaults.textColor = StyleColor::rgb(9, 9, 9);
    const StyleInspectorProjection projection =
        projectionOf({withStrokeColor(text("a", 0, 0), "ink"), withStrokeColor(text("b", 0, 50), "ink")},
                     {"a", "b"}, defaults);
    EXPECT_TRUE(projection.strokeColorRepresentsText);
    EXPECT_EQ(projection.strokeColor, StyleFieldState<StyleColor>::uniform(StyleColor::rgb(9, 9, 9), true));
    // Text colour is already offered through the stroke colour field here, so a second field for
    // it does not apply.
    EXPECT_TRUE(projection.textColor.isNotApplicable());
    EXPECT_TRUE(projection.verticalAlign.isNotApplicable());
    EXPECT_TRUE(projection.backgroundColor.isNotApplicable());
    EXPECT_FALSE(projection.hasArrowheadFields());
}

// Arrows and lines keep separate arrowhead defaults. Setting dot for arrows and bar for lines
// shows which of the two a fallback was taken from.
TEST(StyleInspectorProjection, ArrowheadsWithoutAnOptionFallBackToTheirKindOfLine) {
    DrawingDefaults defaults = DrawingDefaults::standard();
    defaults.arrowArrowheads.start = ArrowheadOption::dot;
    defaults.lineArrowheads.start = ArrowheadOption::bar;
    // Rebuilds the linear element with a start arrowhead that has no matching option and passes
    // every other part through unchanged, so only the start field can fall back. It dereferences
    // asLinear, so it must be given a linear element.
    const auto unknownStart = [](const Element& element) {
        const LinearElement& linear = *element.kind().asLinear();
        return element.withKind(ElementKind::linear(
            *LinearElement::make(linear.type(), linear.points(), Arrowhead::fromRawString("feather"),
                                 linear.endArrowhead(), linear.startBinding(), linear.endBinding(),
                                 linear.lastCommittedPoint(), linear.extraProperties())));
    };
    const Element line = unknownStart(linearThrough("line", {point(0, 0), point(10, 0)}, {.arrow = false}));
    const Element line2 = unknownStart(linearThrough("line2", {point(0, 9), point(10, 9)}, {.arrow = false}));
    const Element arrow = unknownStart(linearThrough("arrow", {point(0, 5), point(10, 5)}));
    // With a line and an arrow together the arrow default is used, even though the line comes
    // first in the scene.
    EXPECT_EQ(projectionOf({line, arrow}, {"line", "arrow"}, defaults).startArrowhead,
              StyleFieldState<ArrowheadOption>::uniform(ArrowheadOption::dot, true));
    EXPECT_EQ(projectionOf({line, line2}, {"line", "line2"}, defaults).startArrowhead,
              StyleFieldState<ArrowheadOption>::uniform(ArrowheadOption::bar, true));
}

TEST(StyleInspectorProjection, ChoosesBetweenSelectionDefaultsAndNothing) {
    // Neither element can be edited on its own: one is locked, the other is a label whose
    // container does not exist.
    const std::vector<Element> scene{rectangle("locked", 0, 0, 10, 10, lockedShape()),
                                     label("orphan", "nobody")};
    const DrawingDefaults& defaults = DrawingDefaults::standard();

    // The hand tool has no defaults to style and nothing is selected, so the projection is empty.
    // That state is kept apart from a selection that offers no editable field, hence
    // hasNoEditableFields is false.
    const StyleInspectorProjection hand =
        StyleInspectorProjection::make(snapshotOf(scene), {}, ToolID::hand, defaults);
    EXPECT_EQ(hand, StyleInspectorProjection::empty());
    EXPECT_TRUE(hand.isNoSelection());
    EXPECT_FALSE(hand.hasNoEditableFields());
    EXPECT_FALSE(hand.opacitySeed.has_value());

    // A selection takes precedence over the tool even when none of it can be edited. The source is
    // a selection of 0 targets and the fields are unavailable, rather than showing the text tool's
    // defaults.
    const StyleInspectorProjection locked =
        StyleInspectorProjection::make(snapshotOf(scene), ids({"locked"}), ToolID::text, defaults);
    EXPECT_EQ(locked.source, StyleInspectorSource::selection(0));
    EXPECT_TRUE(locked.strokeColor.isUnavailable());
    EXPECT_TRUE(locked.endArrowhead.isUnavailable());
    EXPECT_TRUE(locked.hasNoEditableFields());

    const StyleInspectorProjection textTool =
        StyleInspectorProjection::make(snapshotOf(scene), {}, ToolID::text, defaults);
    EXPECT_EQ(textTool.source, StyleInspectorSource::defaults(ToolID::text));
    // As with selected standalone texts, the text tool presents its text colour in the stroke
    // colour field.
    EXPECT_EQ(textTool.strokeColor.value(), defaults.textColor);
    EXPECT_TRUE(textTool.strokeColorRepresentsText);
    EXPECT_TRUE(textTool.textSize.isUniform() && textTool.textFont.isUniform() &&
                textTool.textAlign.isUniform());
    EXPECT_TRUE(textTool.backgroundColor.isNotApplicable());
    EXPECT_EQ(textTool.opacitySeed, defaults.opacity);

    const StyleInspectorProjection arrowTool = StyleInspectorProjection::ofDefaults(defaults, ToolID::arrow);
    EXPECT_EQ(arrowTool.endArrowhead.value(), defaults.arrowArrowheads.end);
    EXPECT_TRUE(arrowTool.fillStyle.isNotApplicable());
    EXPECT_FALSE(arrowTool.isApplicable(StyleField::freeDrawVariability));
    // Fill applies to the pencil but not to the arrow tool, although both draw open paths.
    EXPECT_TRUE(
        StyleInspectorProjection::ofDefaults(defaults, ToolID::pencil).isEditable(StyleField::fillStyle));
}

} // namespace

} // namespace vantiro
