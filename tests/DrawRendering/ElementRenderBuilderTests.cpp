/*
 * Turns sample drawing elements into render elements and whole scenes, and checks the primitives,
 * diagnostics, bounds and omissions that come out. Samples go either through
 * ElementRenderBuilder::buildScene, which finds bound labels in the list itself, or through build,
 * translated and pathTrace, which are handed the label's frame. The outcome of build is either a
 * rendered element, unpacked with rendered(), or an omission with its reason. Path geometry is
 * local to the element's frame while visual bounds are in scene coordinates, so the expected
 * numbers of the two differ.
 */
#include "DrawRendering/Build/ElementRenderBuilder.hpp"
#include "DrawRendering/Style/RenderStyleResolver.hpp"
#include "Platform/Concurrency/Executor.hpp"
#include "tests/Common/Rendering/RenderBuildTestSupport.hpp"

#include <gtest/gtest.h>

namespace vantiro {
namespace {

using namespace BuildTest;
using D = RenderDiagnostic;

// Seven elements go in and five come out. The deleted one leaves no trace at all, not even an
// omission, while the unsupported one without a frame is recorded as omitted because there is
// nowhere to draw it. The unsupported one with a frame is still rendered.
TEST(ElementRenderBuilderScene, OneOutcomePerLiveElementInSceneOrder) {
    const std::vector<Element> elements = {
        shape(ElementKind::rectangle()),
        deleted(element("gone", ElementKind::ellipse(), rect(0, 0, 10, 10))),
        unsupported("frameless", "iframe", std::nullopt),
        text("words", "Hello", rect(0, 0, 80, 30)),
        unsupported("embed", "embeddable", rect(5, 5, 60, 40)),
        ink("ink", {point(0, 0), point(10, 5), point(20, 0), point(30, 8)}),
        linear("arrow", {point(0, 0), point(200, 0)}, std::nullopt, "triangle"),
    };
    const RenderScene scene = ElementRenderBuilder::buildScene(elements);
    std::vector<std::string> ids;
    for (const RenderElement& element : scene.elements)
        ids.push_back(element.id.rawValue());
    EXPECT_EQ(ids, (std::vector<std::string>{"shape", "words", "embed", "ink", "arrow"}));
    ASSERT_EQ(scene.omissions.size(), 1u);
    EXPECT_EQ(scene.omissions[0].elementID, idOf("frameless"));
    EXPECT_EQ(scene.omissions[0].reason, RenderOmission::Reason::unsupportedWithoutBounds("iframe"));
    for (const RenderElement& element : scene.elements) {
        EXPECT_EQ(element.version, 3);
        EXPECT_EQ(element.versionNonce, 11);
        EXPECT_TRUE(element.visualBounds);
    }

    // Deterministic: built again, from the list as the scene stores it too, the scene is the same.
    EXPECT_EQ(ElementRenderBuilder::buildScene(elements), scene);
    // The same elements in the same order, only in the other container, so any difference would
    // come from how the builder walks the list.
    ElementList list;
    for (const Element& element : elements)
        list.push_back(element);
    EXPECT_EQ(ElementRenderBuilder::buildScene(list), scene);
}

TEST(ElementRenderBuilderScene, LinesAreCutAroundTheirBoundLabels) {
    // The label's frame (80, -10, 40, 20) grown by 5 cuts the line from 75 to 125.
    const Element line =
        boundTo(linear("line", {point(0, 0), point(200, 0)}, std::nullopt, std::nullopt), "label");
    // The link runs both ways: boundTo names the label on the line, and the last argument here
    // names the line on the label.
    const Element label = text("label", "go", rect(80, -10, 40, 20), 9, {}, idOf("line"));
    const RenderScene scene = ElementRenderBuilder::buildScene(std::vector{line, label});
    ASSERT_EQ(scene.elements.size(), 2u);
    const RenderElement& cut = scene.elements[0];
    // The cut gives two separate primitives, each beginning with its own move, rather than one
    // path with a gap.
    ASSERT_EQ(cut.primitives.size(), 2u);
    EXPECT_EQ(pathAt(cut, 0).path.commands,
              (std::vector{PathCommand::move(point(0, 0)), PathCommand::line(point(75, 0))}));
    EXPECT_EQ(pathAt(cut, 1).path.commands,
              (std::vector{PathCommand::move(point(125, 0)), PathCommand::line(point(200, 0))}));

    // A deleted label cuts nothing; a line lying wholly inside its label is drawn whole.
    EXPECT_EQ(
        ElementRenderBuilder::buildScene(std::vector{line, deleted(label)}).elements[0].primitives.size(),
        1u);
    // Grown by 5, this label spans x from -25 to 225 and covers the line from 0 to 200. Cutting
    // would leave no piece, so the line stays a single primitive.
    const Element inside = text("label", "go", rect(-20, -20, 240, 40), 9, {}, idOf("line"));
    EXPECT_EQ(ElementRenderBuilder::buildScene(std::vector{line, inside}).elements[0].primitives.size(), 1u);
}

// Whatever the executor, a parallel build must equal the serial one in full, including the order
// of elements and omissions. The serial scene is therefore built first and serves as the
// reference.
TEST(ElementRenderBuilderScene, ParallelBuildGivesTheSerialScene) {
    // Each of the 12 rounds contributes seven rendered elements and one omission, which gives the
    // counts of 84 and 12 below.
    const std::vector<Element> elements = mixedScene(12);
    const RenderScene serial = ElementRenderBuilder::buildScene(elements, RenderBuildParallelism::serial());
    // The scene shows what must keep its place: cut lines, diagnostics and omissions.
    EXPECT_EQ(serial.elements.size(), 12u * 7);
    EXPECT_EQ(serial.omissions.size(), 12u);
    EXPECT_EQ(serial.elements[1].diagnostics, std::vector{D::strokeColorFallback});
    EXPECT_EQ(serial.elements[2].primitives.size(), 3u);

    // The settings hold plain pointers to these executors, so the executors are declared first and
    // outlive them.
    Executor four(4);
    Executor everyCore(0);
    Executor three(3);
    // A threshold of one element makes even this small scene qualify for the parallel path.
    const std::vector<RenderBuildParallelism> settings{
        {.minimumElements = 1, .executor = &four},
        {.minimumElements = 1, .executor = &everyCore},
        {.minimumElements = 1, .executor = &three},
    };
    ElementList list;
    for (const Element& element : elements)
        list.push_back(element);
    for (const RenderBuildParallelism& parallelism : settings) {
        EXPECT_EQ(ElementRenderBuilder::buildScene(elements, parallelism), serial);
        EXPECT_EQ(ElementRenderBuilder::buildScene(list, parallelism), serial);
    }
    // A build of fewer elements than the threshold, and every build by default of a small list, stays serial.
    EXPECT_EQ(ElementRenderBuilder::buildScene(elements, {.minimumElements = 10'000, .executor = &four}),
              serial);
    EXPECT_EQ(ElementRenderBuilder::buildScene(elements), serial);
}

// Returns a copy with only the frame's origin changed; size, angle, style and identity stay. The
// points of lines and ink are left alone, since they are relative to the frame and move along with
// it.
Element movedBy(const Element& element, double dx, double dy) {
    ElementCommon common = element.common();
    // Refers to the very rectangle that is replaced next. That works because rect() has read all
    // four values before the assignment overwrites them.
    const Rect& frame = common.geometry.frame;
    common.geometry.frame = rect(frame.minX().value() + dx, frame.minY().value() + dy, frame.width().value(),
                                 frame.height().value());
    return element.withCommon(std::move(common));
}

// The same move for a bare rectangle, used for label frames, which are passed separately from the
// element.
Rect shifted(const Rect& frame, double dx, double dy) {
    return rect(frame.minX().value() + dx, frame.minY().value() + dy, frame.width().value(),
                frame.height().value());
}

// Dragging an element should not need a full build: translated takes the element as built, its old
// source and label, and the new ones, and reuses the primitives. Each case compares that result
// with a fresh build of the moved element.
TEST(ElementRenderBuilderTranslation, AMovedElementKeepsItsPrimitivesAndDrawsAsIfBuiltAnew) {
    const Element labelled =
        boundTo(linear("line", {point(0, 0), point(200, 0)}, std::nullopt, "triangle"), "label");
    const Rect label = rect(80, -10, 40, 20);
    struct Case {
        const char* name;
        Element source;
        std::optional<Rect> label;
    };
    const std::vector<Case> cases = {
        {"rotated shape", element("box", ElementKind::rectangle(), rect(10, 20, 100, 50), {}, 0.7),
         std::nullopt},
        {"text", text("words", "Hello", rect(0, 0, 80, 30)), std::nullopt},
        {"ink", ink("ink", {point(0, 0), point(10, 5), point(20, 0), point(30, 8)}), std::nullopt},
        {"line cut around its label", labelled, label},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // Kept in a variable for as long as built is in use, because built is bound by reference.
        // Tests that keep the result of a temporary outcome take a copy instead.
        const RenderElementOutcome outcome = ElementRenderBuilder::build(test.source, test.label);
        const RenderElement& built = rendered(outcome);
        const Element moved = movedBy(test.source, 37.25, -12.5);
        // The label has to move by the same amount as its line, or the cut would sit elsewhere
        // along it and the primitives could not be reused.
        const std::optional<Rect> movedLabel =
            test.label ? std::optional(shifted(*test.label, 37.25, -12.5)) : std::nullopt;
        const std::optional<RenderElement> reused =
            ElementRenderBuilder::translated(built, test.source, test.label, moved, movedLabel);
        ASSERT_TRUE(reused);
        const RenderElementOutcome freshOutcome = ElementRenderBuilder::build(moved, movedLabel);
        const RenderElement& fresh = rendered(freshOutcome);
        // Primitives and transform must match exactly. The bounds get a tolerance of 1e-9, since
        // shifting old bounds and computing new ones may round differently.
        EXPECT_EQ(reused->primitives, fresh.primitives);
        EXPECT_EQ(reused->transform, fresh.transform);
        EXPECT_EQ(reused->diagnostics, fresh.diagnostics);
        ASSERT_TRUE(reused->visualBounds);
        ASSERT_TRUE(fresh.visualBounds);
        EXPECT_NEAR(reused->visualBounds->minX().value(), fresh.visualBounds->minX().value(), 1e-9);
        EXPECT_NEAR(reused->visualBounds->minY().value(), fresh.visualBounds->minY().value(), 1e-9);
        EXPECT_NEAR(reused->visualBounds->width().value(), fresh.visualBounds->width().value(), 1e-9);
        EXPECT_NEAR(reused->visualBounds->height().value(), fresh.visualBounds->height().value(), 1e-9);
    }
}

// The counterpart of the test above: translated must refuse whenever the old primitives may no
// longer fit, and the caller then has to build the element again.
TEST(ElementRenderBuilderTranslation, AnythingBeyondAMoveIsBuiltAgain) {
    const Element box = element("box", ElementKind::rectangle(), rect(10, 20, 100, 50));
    const Element line =
        boundTo(linear("line", {point(0, 0), point(200, 0)}, std::nullopt, std::nullopt), "label");
    const Rect label = rect(80, -10, 40, 20);
    struct Case {
        const char* name;
        Element source;
        std::optional<Rect> sourceLabel;
        Element element;
        std::optional<Rect> label;
    };
    // Nearly every case combines a move with one further change, so that the move alone cannot
    // explain the refusal. In the label case the line moves by 5 and its label by 25. Seen from
    // the line, the label is 20 further on, so the cut would run from 95 to 145 instead of 75 to
    // 125. With the label gone, the line would have to be drawn whole.
    const std::vector<Case> cases = {
        {"resized", box, std::nullopt, element("box", ElementKind::rectangle(), rect(30, 20, 120, 50)),
         std::nullopt},
        {"restyled", box, std::nullopt,
         element("box", ElementKind::rectangle(), rect(30, 20, 100, 50), Styling{.width = 4}), std::nullopt},
        {"rotated", box, std::nullopt,
         element("box", ElementKind::rectangle(), rect(30, 20, 100, 50), {}, 0.5), std::nullopt},
        {"another kind", box, std::nullopt, element("box", ElementKind::ellipse(), rect(30, 20, 100, 50)),
         std::nullopt},
        {"another element", box, std::nullopt,
         movedBy(shape(ElementKind::rectangle(), {}, rect(10, 20, 100, 50)), 5, 0), std::nullopt},
        {"label moved along the line", line, label, movedBy(line, 5, 0), shifted(label, 25, 0)},
        {"label gone", line, label, movedBy(line, 5, 0), std::nullopt},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        const RenderElementOutcome outcome = ElementRenderBuilder::build(test.source, test.sourceLabel);
        const RenderElement& built = rendered(outcome);
        EXPECT_FALSE(
            ElementRenderBuilder::translated(built, test.source, test.sourceLabel, test.element, test.label));
    }
}

// Each shape becomes one path primitive that holds both stroke and fill. Unreadable style values
// do not stop the build; they are replaced by fallbacks and reported.
TEST(ElementRenderBuilderShapes, OutlineStrokeFillAndDiagnosticsInOrder) {
    struct Case {
        const char* label;
        ElementKind kind;
        Styling styling;
        bool filled;
        std::vector<D> diagnostics;
        // Tells the outline forms apart: 5 for a sharp rectangle, 10 for a rounded rectangle or
        // diamond, 6 for an ellipse and 4 for a triangle.
        std::size_t commands;
    };
    Styling transparent;
    Styling solidRed;
    solidRed.background = "#ff0000";
    // Every style field here is unreadable, yet the expected list has no entry for the fill style:
    // the unreadable background gives no fill, so its style is not looked at.
    Styling unreadable;
    unreadable.stroke = "nope";
    unreadable.strokeStyle = "wavy";
    unreadable.background = "#zzz";
    unreadable.fill = "squiggle";
    unreadable.roundness = 9;
    // With a visible background the unknown fill style does matter: it is reported and the shape
    // is still filled. The roundness of 9 is reported for the rectangle only, because ellipses and
    // triangles do not use it.
    Styling unknownFill = solidRed;
    unknownFill.fill = "squiggle";
    unknownFill.roundness = 9;
    Styling rounded;
    rounded.roundness = 3;
    const Case cases[] = {
        {"transparent background: no fill", ElementKind::rectangle(), transparent, false, {}, 5},
        {"visible background: solid fill", ElementKind::rectangle(), solidRed, true, {}, 5},
        {"unreadable colours and styles",
         ElementKind::rectangle(),
         unreadable,
         false,
         {D::strokeColorFallback, D::strokeStyleFallback, D::backgroundColorFallback, D::roundnessFallback},
         5},
        {"unknown fill style on a visible background",
         ElementKind::rectangle(),
         unknownFill,
         true,
         {D::fillStyleFallback, D::roundnessFallback},
         5},
        {"rounded rectangle", ElementKind::rectangle(), rounded, false, {}, 10},
        {"ellipse ignores roundness", ElementKind::ellipse(), unknownFill, true, {D::fillStyleFallback}, 6},
        {"rounded diamond", ElementKind::diamond(), rounded, false, {}, 10},
        {"triangle ignores roundness", ElementKind::triangle(), unknownFill, true, {D::fillStyleFallback}, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const RenderElement built =
            rendered(ElementRenderBuilder::build(shape(c.kind, c.styling), std::nullopt));
        ASSERT_EQ(built.primitives.size(), 1u);
        const RenderPathPrimitive& path = pathAt(built, 0);
        EXPECT_EQ(path.path.commands.size(), c.commands);
        EXPECT_TRUE(path.stroke);
        EXPECT_EQ(path.fill.has_value(), c.filled);
        EXPECT_EQ(path.fillRule, FillRule::nonZero);
        EXPECT_EQ(path.interaction, RenderPathInteraction::traced());
        // Compared as a whole list, so a changed order or an additional diagnostic fails as well.
        EXPECT_EQ(built.diagnostics, c.diagnostics);
    }
}

TEST(ElementRenderBuilderShapes, StrokeCarriesOpacityAndTransformPlacesTheShape) {
    Styling faded;
    faded.background = "#ff0000";
    faded.opacity = 50;
    faded.strokeStyle = "dashed";
    faded.width = 4;
    const RenderElement built =
        rendered(ElementRenderBuilder::build(shape(ElementKind::rectangle(), faded), std::nullopt));
    const RenderPathPrimitive& path = pathAt(built, 0);
    // The opacity of 50 is a percentage and is multiplied into the alpha of both stroke and fill,
    // giving 0.5 for opaque colours.
    EXPECT_EQ(path.stroke->color.alpha, 0.5);
    EXPECT_EQ(path.stroke->width, 4);
    EXPECT_EQ(path.stroke->dash, (DashPattern{{8, 12}}));
    EXPECT_EQ(path.fill->paint, RenderPaint::color(RenderColor::make(1, 0, 0, 0.5)));
    // Local geometry from the frame's corner; the bounds in the scene, grown by half the stroke.
    EXPECT_EQ(path.path.commands[0], PathCommand::move(point(0, 0)));
    // Half of the stroke width of 4 is 2, so a frame of (10, 20, 100, 50) grows by 2 on each side
    // to (8, 18, 104, 54).
    EXPECT_EQ(built.visualBounds, rect(8, 18, 104, 54));
}

// Unlike shapes, text keeps colour alpha and element opacity apart. Whoever draws it has to
// combine the two.
TEST(ElementRenderBuilderText, LaysOutTheStoredTextInItsBox) {
    Styling halfRed;
    // The last two digits are the alpha: hexadecimal 80 is 128, so 128 / 255 is expected. Had the
    // opacity been multiplied in, the value would be about 0.25.
    halfRed.stroke = "#ff000080";
    halfRed.opacity = 50;
    const RenderElement built = rendered(
        ElementRenderBuilder::build(text("t", "Hello", rect(10, 10, 80, 30), 9, halfRed), std::nullopt));
    ASSERT_EQ(built.primitives.size(), 1u);
    const RenderTextPrimitive* primitive = built.primitives[0].asText();
    ASSERT_NE(primitive, nullptr);
    // The colour keeps its own alpha; the opacity travels beside it.
    EXPECT_EQ(primitive->color.alpha, 128.0 / 255.0);
    EXPECT_EQ(primitive->opacity, 0.5);
    // The frame is local, so its origin is (0, 0) although the element stands at (10, 10).
    EXPECT_EQ(primitive->frame, rect(0, 0, 80, 30));
    EXPECT_TRUE(primitive->layout->isLaidOut());
    EXPECT_EQ(primitive->layout->request.source, "Hello");
    EXPECT_TRUE(built.diagnostics.empty());

    // An unknown family falls back once; an unreadable colour is reported first.
    Styling unreadable;
    // A colour name does not count as readable here, so the stroke colour falls back and is
    // reported.
    unreadable.stroke = "red";
    const RenderElement fallback = rendered(
        ElementRenderBuilder::build(text("t", "Hello", rect(0, 0, 80, 30), 42, unreadable), std::nullopt));
    EXPECT_EQ(fallback.diagnostics, (std::vector{D::strokeColorFallback, D::textFontFallback}));
    EXPECT_EQ(fallback.primitives[0].asText()->color, RenderStyleResolver::fallbackStrokeColor);
}

// The 1e308 is a finite number but too large for the layout to succeed. The element is not
// omitted: it keeps its text primitive with a layout object, so code that uses the layout must ask
// isLaidOut() first.
TEST(ElementRenderBuilderText, FailedLayoutIsStillRendered) {
    const RenderElement built = rendered(ElementRenderBuilder::build(
        text("t", "Hello", rect(0, 0, 80, 30), 9, {}, std::nullopt, 1e308), std::nullopt));
    EXPECT_EQ(built.diagnostics, std::vector{D::textLayoutFailed});
    ASSERT_NE(built.primitives[0].asText(), nullptr);
    EXPECT_FALSE(built.primitives[0].asText()->layout->isLaidOut());
}

// Ink has no stroke of its own. The builder computes the outline around the samples and fills it
// with the stroke colour, so the dashed style has no effect and raises no diagnostic.
TEST(ElementRenderBuilderFreeDraw, InkIsAFilledOutline) {
    const std::vector<Point> wave = {point(0, 0), point(10, 5), point(20, 0), point(30, 8), point(40, 2)};
    Styling dashed;
    dashed.strokeStyle = "dashed";
    dashed.width = 3;
    const RenderElement open =
        rendered(ElementRenderBuilder::build(ink("ink", wave, "variable", dashed), std::nullopt));
    ASSERT_EQ(open.primitives.size(), 1u);
    const RenderPathPrimitive& outline = pathAt(open, 0);
    EXPECT_FALSE(outline.stroke);
    // The fill takes the stroke colour, not the background, and its last value is 1.5 for a width
    // of 3.
    EXPECT_EQ(outline.fill, (RenderFill{RenderPaint::color(RenderStyleResolver::fallbackStrokeColor),
                                        RenderFillPattern::solid(), 1.5}));
    EXPECT_EQ(outline.interaction, RenderPathInteraction::tracedAndBoundaryHit());
    EXPECT_EQ(outline.path.commands.back(), PathCommand::close());
    EXPECT_TRUE(open.diagnostics.empty());

    // Constant and unknown variabilities; an unknown one is drawn as variable and reported.
    EXPECT_TRUE(rendered(ElementRenderBuilder::build(ink("ink", wave, "constant"), std::nullopt))
                    .diagnostics.empty());
    // Uses the same styling as the first build, so that the primitives can be compared directly:
    // only the reported fallback may differ.
    const RenderElement unknown =
        rendered(ElementRenderBuilder::build(ink("ink", wave, "wobbly", dashed), std::nullopt));
    EXPECT_EQ(unknown.diagnostics, std::vector{D::freeDrawVariabilityFallback});
    EXPECT_EQ(unknown.primitives, open.primitives);
}

// The first and last samples coincide, which closes the loop. A visible background then adds a
// second primitive for the enclosed area, placed first so that the ink is painted over it.
TEST(ElementRenderBuilderFreeDraw, ClosedInkIsFilledBeneathItsOutline) {
    const std::vector<Point> loop = {point(0, 0), point(40, 0), point(40, 40), point(0, 40), point(0, 0)};
    const RenderElement transparent = rendered(ElementRenderBuilder::build(ink("ink", loop), std::nullopt));
    EXPECT_EQ(transparent.primitives.size(), 1u);

    Styling blue;
    blue.background = "#0000ff";
    const RenderElement filled =
        rendered(ElementRenderBuilder::build(ink("ink", loop, "variable", blue), std::nullopt));
    ASSERT_EQ(filled.primitives.size(), 2u);
    const RenderPathPrimitive& area = pathAt(filled, 0);
    EXPECT_EQ(area.interaction, RenderPathInteraction::untraced());
    EXPECT_FALSE(area.stroke);
    EXPECT_EQ(area.fill->paint, RenderPaint::color(RenderColor::make(0, 0, 1, 1)));
    // Adding the area must leave the ink itself exactly as it was without a background.
    EXPECT_EQ(pathAt(filled, 1), pathAt(transparent, 0));
    // The selection outline is the ink's, never the area's.
    const auto trace = ElementRenderBuilder::pathTrace(ink("ink", loop, "variable", blue), std::nullopt);
    ASSERT_TRUE(trace);
    EXPECT_EQ(trace->paths, std::vector{pathAt(filled, 1).path});
}

// When no outline can be computed, the ink is drawn as a stroked line through its samples and the
// fallback is reported, so the element does not vanish.
TEST(ElementRenderBuilderFreeDraw, WithoutAnOutlineTheInkIsAPolyline) {
    // A constant stroke of width 0.3 (radius 0.42) and one sample has no outline.
    Styling thinDashed;
    thinDashed.width = 0.3;
    thinDashed.strokeStyle = "dashed";
    const RenderElement dot = rendered(
        ElementRenderBuilder::build(ink("ink", {point(5, 5)}, "constant", thinDashed), std::nullopt));
    EXPECT_EQ(dot.diagnostics, std::vector{D::freeDrawOutlineFallback});
    ASSERT_EQ(dot.primitives.size(), 1u);
    const RenderPathPrimitive& line = pathAt(dot, 0);
    // The single sample is used twice, since a line needs two ends. The result has zero length,
    // and the round cap expected below is what lets it show as a dot. The dashed style is dropped
    // here too.
    EXPECT_EQ(line.path.commands,
              (std::vector{PathCommand::move(point(5, 5)), PathCommand::line(point(5, 5))}));
    EXPECT_EQ(line.stroke,
              (RenderStroke{RenderStyleResolver::fallbackStrokeColor, 0.3, std::nullopt, StrokeCap::round}));
    EXPECT_FALSE(line.fill);
    EXPECT_EQ(line.interaction, RenderPathInteraction::traced());
}

TEST(ElementRenderBuilderUnsupported, AGreyDashedBoxWhateverTheStyle) {
    const RenderElement box =
        rendered(ElementRenderBuilder::build(unsupported("u", "embeddable", rect(0, 0, 1, 1)), std::nullopt));
    ASSERT_EQ(box.primitives.size(), 1u);
    const RenderPlaceholderPrimitive* placeholder = box.primitives[0].asPlaceholder();
    ASSERT_NE(placeholder, nullptr);
    // The placeholder measures 60 by 40 although the rectangle passed in is only 1 by 1.
    EXPECT_EQ(placeholder->frame, rect(0, 0, 60, 40));
    EXPECT_EQ(placeholder->label, "embeddable");
    EXPECT_EQ(placeholder->outline,
              (RenderStroke{RenderColor::make(0.5, 0.5, 0.5, 1), 1, DashPattern{{4, 4}}, StrokeCap::butt}));
    EXPECT_TRUE(box.diagnostics.empty());
    // The outline is 1 wide, so the bounds exceed the box by 0.5 on each side: 60 by 40 becomes 61
    // by 41.
    EXPECT_EQ(box.visualBounds, rect(4.5, 4.5, 61, 41));
}

// Only elements drawn as paths have a trace. Text and unsupported elements give none, whether or
// not they have a frame.
TEST(ElementRenderBuilderTrace, SelectionOutlines) {
    EXPECT_FALSE(ElementRenderBuilder::pathTrace(text("t", "Hi", rect(0, 0, 40, 20)), std::nullopt));
    EXPECT_FALSE(ElementRenderBuilder::pathTrace(unsupported("u", "x", rect(0, 0, 1, 1)), std::nullopt));
    EXPECT_FALSE(ElementRenderBuilder::pathTrace(unsupported("u", "x", std::nullopt), std::nullopt));

    const Element rectangle = shape(ElementKind::rectangle());
    const auto boxTrace = ElementRenderBuilder::pathTrace(rectangle, std::nullopt);
    ASSERT_TRUE(boxTrace);
    EXPECT_EQ(boxTrace->id, idOf("shape"));
    EXPECT_EQ(boxTrace->paths.size(), 1u);
    // The trace's paths are local like those of the built element, so it must carry the same
    // transform for the selection to lie on the drawing.
    EXPECT_EQ(boxTrace->localToScene,
              rendered(ElementRenderBuilder::build(rectangle, std::nullopt)).transform.localToWorldTransform);

    // An arrow cut around its label: both pieces and both heads.
    const Element arrow = linear("a", {point(0, 0), point(200, 0)}, "bar", "arrow");
    // The label is given as a bare frame here, so the arrow needs no binding. The cut from 75 to
    // 125 leaves two pieces; the bar and the arrow head add one path each.
    const auto arrowTrace = ElementRenderBuilder::pathTrace(arrow, rect(80, -10, 40, 20));
    ASSERT_TRUE(arrowTrace);
    EXPECT_EQ(arrowTrace->paths.size(), 4u);
}

TEST(ElementRenderBuilderOmissions, GeometryThatCannotBeComputed) {
    // A line whose far end lies beyond the largest number once placed in the scene has no bounds.
    const Element far = linear("far", {point(0, 0), point(1.7e308, 0)}, std::nullopt, std::nullopt, {},
                               rect(1e308, 0, 10, 10));
    const RenderElementOutcome outcome = ElementRenderBuilder::build(far, std::nullopt);
    // The three entry points must agree: build returns an omission with its reason, buildScene
    // records it, and pathTrace returns nothing.
    ASSERT_NE(outcome.asOmitted(), nullptr);
    EXPECT_EQ(outcome.asOmitted()->reason, RenderOmission::Reason::derivedGeometryFailed());
    EXPECT_EQ(ElementRenderBuilder::buildScene(std::vector{far}).omissions.size(), 1u);
    EXPECT_FALSE(ElementRenderBuilder::pathTrace(far, std::nullopt));
}

} // namespace
} // namespace vantiro
