/*
 * Checks resizing an element by two factors along a selection's axes about a fixed anchor.
 * Builders make elements of several kinds, each test passes one to the edit with recording
 * providers, and the result is compared in geometry, payload and version stamps. For lines and ink
 * the comparison happens in scene coordinates: the element's points are taken through its
 * transform, moved by an independent formula, and matched against the points of the result. The
 * recorded provider calls show whether an edit asked for a random number or the time, which
 * refusals and edits without effect must not do.
 */
#include "DrawModel/Element/Resize/ElementResize.hpp"

#include "DrawGeometry/ElementTransform.hpp"
#include "tests/DrawModel/Relationships/GroupTransferTestSupport.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace vantiro {

using namespace GroupTransferTest;

namespace {

// With angle zero the selection's axes are the scene's own, so sx acts along x and sy along y.
const ElementGeometry unturnedSelection{rect(0, 0, 100, 100), Angle::zero()};

ElementBinding binding(const std::string& target) {
    return ElementBinding{id(target), scalar(0.5), scalar(4), std::nullopt, std::nullopt, JSONObject()};
}

Element shape(ElementKind kind, Rect frame, double radians = 0.0) {
    return Element(common("shape", frame, radians), std::move(kind), JSONObject());
}

// Points relative to the frame origin; the frame is their bounds.
Element linear(LinearElementType type, Rect frame, std::vector<Point> points, double radians = 0.0) {
    // Both arrowheads and both bindings are present and different from each other, so an edit that
    // dropped or swapped them would be noticed.
    return Element(common("line", frame, radians),
                   ElementKind::linear(*LinearElement::make(type, std::move(points), Arrowhead::Kind::dot,
                                                            Arrowhead::Kind::arrow, binding("S"),
                                                            binding("T"), std::nullopt, JSONObject())),
                   JSONObject());
}

Element textElement(double baseline = 18) {
    // The frame height agrees with the metrics: font size 20 times line height 1.25 gives 25.
    return Element(common("text", rect(10, 10, 80, 25)),
                   ElementKind::text(textPayload(std::nullopt, 20, baseline)), JSONObject());
}

Element ink(double radians = 0.0) {
    std::vector<InkSample> samples;
    for (const Point& at : {point(0, 0), point(20, 5), point(40, 30)})
        samples.push_back(*InkSample::make(at, std::nullopt));
    InkPath path;
    path.segments.push_back(*InkSegment::make(InkSegmentKind::free, std::move(samples)));
    // The samples span (0, 0) to (40, 30), which matches the 40 by 30 frame, so the stroke starts
    // out normalised.
    return Element(
        common("ink", rect(10, 20, 40, 30), radians),
        ElementKind::freeDraw(*FreeDrawElement::make(path, true, FreeDrawStrokeOptions::defaults(), {})),
        JSONObject());
}

// One element for each way a kind may react to a resize: plain shapes, text, a line and ink. The
// line is flat, so its frame has zero height and the shared tests also cover that edge.
std::vector<Element> supportedElements() {
    return {shape(ElementKind::rectangle(), rect(10, 10, 20, 10)),
            shape(ElementKind::ellipse(), rect(0, 0, 100, 50), 0.5),
            shape(ElementKind::triangle(), rect(5, 5, 10, 10)),
            linear(LinearElementType::line, rect(0, 0, 10, 0), {point(0, 0), point(10, 0)}),
            textElement(),
            ink()};
}

// Gives the points where they appear in the scene, with the element's frame and angle applied.
// Comparing these instead of local points lets a resize choose a new frame, as long as the drawing
// lands in the right place. Other kinds yield an empty list, which would make a comparison pass
// without checking anything, so pass only lines or ink.
std::vector<Point> scenePoints(const Element& element) {
    const ElementGeometry& geometry = element.common().geometry;
    const ElementTransform transform = *ElementTransform::make(geometry.frame, geometry.angle);
    std::vector<Point> points;
    if (const LinearElement* line = element.kind().asLinear()) {
        for (const Point& local : line->points())
            points.push_back(*transform.toWorld(local));
    } else if (const FreeDrawElement* stroke = element.kind().asFreeDraw()) {
        for (const InkSample& sample : stroke->path().allSamples())
            points.push_back(*transform.toWorld(sample.point()));
    }
    return points;
}

// S(p) = a + R(t)(sx * u, sy * v), where (u, v) = R(-t)(p - a), written out plainly.
Point stretched(Point p, double selectionAngle, double sx, double sy, Point anchor) {
    // The offset from the anchor is turned into the selection's axes, scaled there and turned
    // back. With a quarter turn, sx 2, sy 1 and the anchor at the origin, (0, 10) gives u = 10 and
    // v = 0, then su = 20, and ends at (0, 20).
    const double dx = p.x.value() - anchor.x.value();
    const double dy = p.y.value() - anchor.y.value();
    const double c = std::cos(selectionAngle);
    const double s = std::sin(selectionAngle);
    const double u = c * dx + s * dy;
    const double v = -s * dx + c * dy;
    const double su = sx * u;
    const double sv = sy * v;
    return point(anchor.x.value() + c * su - s * sv, anchor.y.value() + s * su + c * sv);
}

void expectNear(const std::vector<Point>& actual, const std::vector<Point>& expected) {
    // Stops the helper before it indexes past the shorter list. It returns from the helper only,
    // so the calling test goes on after the failure.
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i) {
        SCOPED_TRACE(i);
        // Sines and cosines on both sides round differently, so the coordinates are compared with
        // a small tolerance and not for equality.
        EXPECT_NEAR(actual[i].x.value(), expected[i].x.value(), 1e-9);
        EXPECT_NEAR(actual[i].y.value(), expected[i].y.value(), 1e-9);
    }
}

} // namespace

TEST(ElementResize, UnitFactorsChangeNothingAndDrawNothing) {
    for (const Element& element : supportedElements()) {
        SCOPED_TRACE(element.id().rawValue());
        RecordingProviders recording;
        const auto result = ElementEdits::resized(element, unturnedSelection, scalar(1), scalar(1),
                                                  point(3, 4), recording.providers);
        ASSERT_TRUE(result.has_value());
        // The result must be the same stored element and not an equal copy, so no version bump can
        // have happened. The anchor is away from the origin to show that it plays no part at unit
        // factors.
        EXPECT_TRUE(result->sharesStorage(element));
        EXPECT_TRUE(recording.calls().empty());
    }
}

// Fixes which error wins when several apply. The kind is judged first, even ahead of the shortcut
// for unit factors; then both factors must be above zero; the rule that text needs equal factors
// comes last.
TEST(ElementResize, RefusalsComeInOrder) {
    struct Case {
        const char* label;
        Element element;
        double sx, sy;
        ElementMutationError expected;
    };
    std::vector<Case> cases = {
        {"unsupported even at unit factors", unsupported("odd"), 1, 1,
         ElementMutationError::unsupportedElement},
        {"unsupported before the factors", unsupported("odd"), 0, 1,
         ElementMutationError::unsupportedElement},
        {"text under unequal factors", textElement(), 2, 1, ElementMutationError::incompatibleKind},
    };
    for (const Element& element : supportedElements()) {
        // Text is among these elements, and factors 0 and 2 are also unequal. Expecting the
        // geometry error here proves that the sign of the factors is tested before the text rule.
        cases.push_back({"a zero factor", element, 0, 2, ElementMutationError::invalidDerivedGeometry});
        cases.push_back({"a negative factor", element, 2, -1, ElementMutationError::invalidDerivedGeometry});
        cases.push_back({"two zero factors", element, 0, 0, ElementMutationError::invalidDerivedGeometry});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.label) + " " + c.element.id().rawValue());
        RecordingProviders recording;
        const auto result = ElementEdits::resized(c.element, unturnedSelection, scalar(c.sx), scalar(c.sy),
                                                  point(0, 0), recording.providers);
        ASSERT_FALSE(result.has_value());
        EXPECT_EQ(result.error(), c.expected);
        // A refused edit must leave the random source and the clock untouched.
        EXPECT_TRUE(recording.calls().empty());
    }
}

TEST(ElementResize, ShapesScaleUniformlyOrStretchInTheirOwnAxes) {
    struct Case {
        const char* label;
        Element element;
        ElementGeometry selection;
        double sx, sy;
        Point anchor;
        Rect expectedFrame;
    };
    // In the first row the frame's centre (50, 25) moves to 100 + 2 * (50 - 100) = 0 and 50 + 2 *
    // (25 - 50) = 0, so a 200 by 100 frame starts at (-100, -50). In the last row the centre is
    // the anchor and stays at (10, 5); the width doubles to 40, so the frame starts at x = 10 - 20
    // = -10.
    const Case cases[] = {
        {.label = "uniform about the anchor keeps a rotated ellipse's angle",
         .element = shape(ElementKind::ellipse(), rect(0, 0, 100, 50), 0.5),
         .selection = unturnedSelection,
         .sx = 2,
         .sy = 2,
         .anchor = point(100, 50),
         .expectedFrame = rect(-100, -50, 200, 100)},
        {.label = "a stretch along unturned axes",
         .element = shape(ElementKind::rectangle(), rect(10, 10, 20, 10)),
         .selection = unturnedSelection,
         .sx = 2,
         .sy = 3,
         .anchor = point(0, 0),
         .expectedFrame = rect(20, 30, 40, 30)},
        {.label = "a quarter turn between them still stretches the shape's own width",
         .element = shape(ElementKind::diamond(), rect(0, 0, 20, 10), M_PI / 2),
         .selection = unturnedSelection,
         .sx = 2,
         .sy = 1,
         .anchor = point(10, 5),
         .expectedFrame = rect(-10, 0, 40, 10)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        RecordingProviders recording;
        const auto result = ElementEdits::resized(c.element, c.selection, scalar(c.sx), scalar(c.sy),
                                                  c.anchor, recording.providers);
        ASSERT_TRUE(result.has_value());
        EXPECT_EQ(result->common().geometry.frame, c.expectedFrame);
        // A stretch never turns or skews a shape: the factors go into its width and height and the
        // angle stays as it was.
        EXPECT_EQ(result->common().geometry.angle, c.element.common().geometry.angle);
        // The version rule: one bump, the nonce drawn before the time.
        EXPECT_EQ(result->common().version, 8);
        EXPECT_EQ(result->common().versionNonce, 101);
        EXPECT_EQ(result->common().updated, 5001);
        EXPECT_EQ(result->common().seed, c.element.common().seed);
        // Comparing the complete list proves that each provider is asked exactly once, in this
        // order. Drawing a new seed would add a call, and the unchanged seed above confirms that
        // none is drawn.
        EXPECT_EQ(recording.calls(), (std::vector<std::string>{"random", "clock"}));
    }
}

// Equal factors scale the font with the frame: 20 becomes 40, and 80 by 25 becomes 160 by 50. The
// frame's origin is the anchor, so it does not move. The line height stays 1.25 because it
// multiplies the font size and has grown with it already. Only a baseline above zero is scaled.
TEST(ElementResize, TextScalesItsFontButRefusesAStretch) {
    struct Case {
        const char* label;
        double baseline;
        double expectedBaseline;
    };
    const Case cases[] = {{"a positive baseline doubles", 18, 36},
                          {"a zero baseline stays", 0, 0},
                          {"a negative baseline stays", -3, -3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        RecordingProviders recording;
        const auto result = ElementEdits::resized(textElement(c.baseline), unturnedSelection, scalar(2),
                                                  scalar(2), point(10, 10), recording.providers);
        ASSERT_TRUE(result.has_value());
        const TextElement& text = *result->kind().asText();
        EXPECT_EQ(text.fontSize(), scalar(40));
        EXPECT_EQ(text.baseline(), scalar(c.expectedBaseline));
        EXPECT_EQ(text.lineHeight(), scalar(1.25));
        EXPECT_EQ(result->common().geometry.frame, rect(10, 10, 160, 50));
    }
}

TEST(ElementResize, LinesAreRebuiltFromTheirStretchedScenePoints) {
    RecordingProviders recording;
    const Element line = linear(LinearElementType::line, rect(0, 0, 10, 0), {point(0, 0), point(10, 0)});
    // Only x is stretched, so the end point moves from 10 to 30 while the frame keeps its zero
    // height. A flat line must not be refused for having an empty frame.
    const auto result = ElementEdits::resized(line, unturnedSelection, scalar(3), scalar(1), point(0, 0),
                                              recording.providers);
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(result->common().geometry.frame, rect(0, 0, 30, 0));
    EXPECT_EQ(result->kind().asLinear()->points(), (std::vector<Point>{point(0, 0), point(30, 0)}));
}

TEST(ElementResize, RotatedLinearAndInkKeepTheirAngleAndShowTheStretchedPoints) {
    struct Case {
        const char* label;
        Element element;
        double selectionAngle;
        double sx, sy;
        Point anchor;
    };
    const Case cases[] = {
        {.label = "a rotated arrow along turned axes",
         .element = linear(LinearElementType::arrow, rect(20, 30, 60, 40),
                           {point(0, 0), point(60, 10), point(30, 40)}, 0.7),
         .selectionAngle = 0.3,
         .sx = 2.5,
         .sy = 0.5,
         .anchor = point(-10, 15)},
        {.label = "a rotated arrow along unturned axes",
         .element = linear(LinearElementType::arrow, rect(0, 0, 50, 20), {point(0, 20), point(50, 0)}, -1.1),
         .selectionAngle = 0.0,
         .sx = 1.5,
         .sy = 3,
         .anchor = point(5, 5)},
        {.label = "rotated ink along turned axes",
         .element = ink(0.4),
         .selectionAngle = -0.6,
         .sx = 0.75,
         .sy = 2,
         .anchor = point(30, 30)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        std::vector<Point> expected;
        // The expected points come from the untouched element and the plain formula, so they do
        // not depend on how the edit rebuilds the frame.
        for (const Point& p : scenePoints(c.element))
            expected.push_back(stretched(p, c.selectionAngle, c.sx, c.sy, c.anchor));
        // The selection's frame is a unit square unrelated to the element. The expected points use
        // only its angle, so a result that depended on its size or position would fail.
        const ElementGeometry selection{rect(0, 0, 1, 1), angle(c.selectionAngle)};
        RecordingProviders recording;
        const auto result = ElementEdits::resized(c.element, selection, scalar(c.sx), scalar(c.sy), c.anchor,
                                                  recording.providers);
        ASSERT_TRUE(result.has_value());
        EXPECT_EQ(result->common().geometry.angle, c.element.common().geometry.angle);
        expectNear(scenePoints(*result), expected);
    }
}

TEST(ElementResize, LinesKeepStyleArrowheadsAndBindingsUnderAnyResize) {
    const Element arrow =
        linear(LinearElementType::arrow, rect(0, 0, 40, 30), {point(0, 0), point(40, 30)}, 0.2);
    const LinearElement& before = *arrow.kind().asLinear();
    // One uniform pair and one unequal pair, since text and shapes show that the two cases may be
    // handled differently; a line must keep its decorations in both.
    for (const auto& [sx, sy] : {std::pair{2.0, 2.0}, std::pair{0.5, 3.0}}) {
        SCOPED_TRACE(sx);
        RecordingProviders recording;
        const auto result = ElementEdits::resized(arrow, unturnedSelection, scalar(sx), scalar(sy),
                                                  point(7, 9), recording.providers);
        ASSERT_TRUE(result.has_value());
        const LinearElement& after = *result->kind().asLinear();
        EXPECT_EQ(result->common().style, arrow.common().style);
        EXPECT_EQ(after.startArrowhead(), before.startArrowhead());
        EXPECT_EQ(after.endArrowhead(), before.endArrowhead());
        EXPECT_EQ(after.startBinding(), before.startBinding());
        EXPECT_EQ(after.endBinding(), before.endBinding());
        EXPECT_EQ(after.type(), LinearElementType::arrow);
    }
}

TEST(ElementResize, UniformScaleMovesScenePointsExactlyAboutTheAnchor) {
    const Element arrow = linear(LinearElementType::arrow, rect(20, 30, 60, 40),
                                 {point(0, 0), point(60, 10), point(30, 40)}, 0.7);
    std::vector<Point> expected;
    // The selection angle can be zero here because it cancels when both factors are equal:
    // turning, scaling evenly and turning back leaves a + s * (p - a). A scene point (20, 30)
    // would go to -10 + 1.5 * 30 = 35 and 15 + 1.5 * 15 = 37.5.
    for (const Point& p : scenePoints(arrow))
        expected.push_back(stretched(p, 0, 1.5, 1.5, point(-10, 15)));
    RecordingProviders recording;
    const auto result = ElementEdits::scaled(arrow, scalar(1.5), point(-10, 15), recording.providers);
    ASSERT_TRUE(result.has_value());
    expectNear(scenePoints(*result), expected);
    EXPECT_EQ(result->common().geometry.angle, arrow.common().geometry.angle);
}

} // namespace vantiro
