/*
 * Checks the edits that replace a freehand stroke's ink path, geometry or options. Each test
 * builds an element, passes it to an edit with a recorder, then looks at the result or error and
 * mostly also at the log of provider calls. An accepted change bumps the version, while an edit
 * that changes nothing returns an element sharing storage with its input.
 */
#include "DrawModel/Element/Edits/CommonEdits.hpp"
#include "DrawModel/Element/Edits/FreeDrawEdits.hpp"
#include "tests/DrawModel/Element/ElementEditTestSupport.hpp"

#include <gtest/gtest.h>

namespace vantiro {

using namespace EditTest;

namespace {

// The whole log of one accepted change. Vectors compare by order and length, so a second draw, or
// a clock read before the random one, fails the test.
const std::vector<std::string> strokeVersionDraws{"random", "clock"};

// Frame (10, 20) of 20 by 40, the samples at the scene points (10, 20), (30, 25) and (20, 60).
Element measuredStroke() {
    return freeDraw(rect(10, 20, 20, 40),
                    inkPath({{{point(0, 0), 0.25}, {point(20, 5), 1.0}, {point(10, 40), 0.0}}}), false);
}

// The same frame and points as measuredStroke, but without pressures and with the flag on, so the
// pressure rule can be tried from both sides.
Element simulatedStroke() {
    return freeDraw(
        rect(10, 20, 20, 40),
        inkPath({{{point(0, 0), std::nullopt}, {point(20, 5), std::nullopt}, {point(10, 40), std::nullopt}}}),
        true);
}

} // namespace

// The flag of the stroke being edited decides whether samples must carry a pressure or must not.
// One sample that breaks the rule is enough to refuse the path.
TEST(ElementEditInkPath, FollowsThePressureRuleOfTheStroke) {
    struct Case {
        const char* label;
        Element element;
        InkPath path;
        std::optional<ElementMutationError> error;
    };
    // Two segments are refused even though their samples fit a simulated stroke. A path with no
    // segments gets a different error, as it has no points to take bounds from.
    const Case cases[] = {
        {"measured pressures on a measured stroke", measuredStroke(),
         inkPath({{{point(50, 50), 0.5}, {point(60, 40), 0.75}}}), std::nullopt},
        {"no pressures on a simulated stroke", simulatedStroke(),
         inkPath({{{point(50, 50), std::nullopt}, {point(60, 40), std::nullopt}}}), std::nullopt},
        {"a pressure on a simulated stroke", simulatedStroke(),
         inkPath({{{point(50, 50), std::nullopt}, {point(60, 40), 0.5}}}),
         ElementMutationError::invalidFreeDrawPayload},
        {"a missing pressure on a measured stroke", measuredStroke(),
         inkPath({{{point(50, 50), 0.5}, {point(60, 40), std::nullopt}}}),
         ElementMutationError::invalidFreeDrawPayload},
        {"two segments", simulatedStroke(),
         inkPath({{{point(50, 50), std::nullopt}}, {{point(60, 40), std::nullopt}}}),
         ElementMutationError::invalidFreeDrawPayload},
        {"no segments", simulatedStroke(), InkPath{}, ElementMutationError::invalidDerivedGeometry},
        {"not ink", rectangle(), inkPath({{{point(0, 0), std::nullopt}}}),
         ElementMutationError::incompatibleKind},
        {"unsupported", unsupported(), inkPath({{{point(0, 0), std::nullopt}}}),
         ElementMutationError::unsupportedElement},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        RecordingProviders recording;
        const auto result =
            ElementEdits::replacingInkPath(c.element, c.path, angle(0.5), recording.providers);
        if (c.error) {
            ASSERT_FALSE(result.has_value());
            EXPECT_EQ(result.error(), *c.error);
            EXPECT_TRUE(recording.calls().empty());
            continue;
        }
        ASSERT_TRUE(result.has_value());
        // The points (50, 50) and (60, 40) span x 50 to 60 and y 40 to 50, hence this frame. The
        // angle passed in replaces the stroke's own zero angle.
        EXPECT_EQ(result->common().geometry, (ElementGeometry{rect(50, 40, 10, 10), angle(0.5)}));
        const FreeDrawElement& ink = *result->kind().asFreeDraw();
        EXPECT_EQ(ink.simulatePressure(), c.element.kind().asFreeDraw()->simulatePressure());
        EXPECT_EQ(ink.extraProperties(), extras("inkExtra"));
        // Scene point (50, 50) less the frame origin (50, 40). The origin is the corner of the
        // bounds, not the first sample.
        EXPECT_EQ(ink.path().allSamples()[0].point(), point(0, 10));
        EXPECT_EQ(recording.calls(), strokeVersionDraws);
    }
}

// For the same kind of element, replacingInkPath above reports unsupportedElement; this form
// reports incompatibleKind.
TEST(ElementEditInkPath, TheRepairsFormRefusesUnsupportedElementsAsTheWrongKind) {
    RecordingProviders recording;
    EXPECT_EQ(ElementMutation::replaceInkPath(unsupported(), inkPath({{{point(0, 0), std::nullopt}}}),
                                              Angle::zero(), recording.providers.clock,
                                              recording.providers.random)
                  .error(),
              ElementMutationError::incompatibleKind);
}

TEST(ElementEditInkPath, TheSameStrokeInSceneUnitsChangesNothing) {
    RecordingProviders recording;
    const Element stroke = measuredStroke();
    // Stored points plus the frame origin (10, 20): (20, 5) becomes (30, 25) and (10, 40) becomes
    // (20, 60).
    const InkPath scene = inkPath({{{point(10, 20), 0.25}, {point(30, 25), 1.0}, {point(20, 60), 0.0}}});
    const auto result = ElementEdits::replacingInkPath(stroke, scene, std::nullopt, recording.providers);
    ASSERT_TRUE(result.has_value());
    EXPECT_TRUE(result->sharesStorage(stroke));
    EXPECT_TRUE(recording.calls().empty());
}

TEST(ElementEditFreeDrawGeometry, CarriesTheInkIntoTheNewFrame) {
    RecordingProviders recording;
    const Element stroke = measuredStroke();
    const auto same = ElementEdits::replacingGeometry(stroke, stroke.common().geometry, recording.providers);
    ASSERT_TRUE(same.has_value());
    EXPECT_TRUE(same->sharesStorage(stroke));
    EXPECT_TRUE(recording.calls().empty());

    const auto resized = ElementEdits::replacingGeometry(
        stroke, ElementGeometry{rect(100, 100, 40, 20), angle(0.3)}, recording.providers);
    ASSERT_TRUE(resized.has_value());
    EXPECT_EQ(resized->common().geometry, (ElementGeometry{rect(100, 100, 40, 20), angle(0.3)}));
    // Each axis scales by new over old extent, here 40/20 = 2 and 20/40 = 0.5, so (20, 5) becomes
    // (40, 2.5). Pressures stay, and the new angle does not touch the relative points.
    EXPECT_EQ(resized->kind().asFreeDraw()->path(),
              inkPath({{{point(0, 0), 0.25}, {point(40, 2.5), 1.0}, {point(20, 20), 0.0}}}));
    EXPECT_EQ(recording.calls(), strokeVersionDraws);
}

// Scaling divides by the old extent, so a zero width or height leaves no usable factor. Each
// stroke lacks one of the two, which shows that a single flat axis is enough to refuse.
TEST(ElementEditFreeDrawGeometry, AFrameWithoutExtentCannotBeScaledFrom) {
    const Element upright = freeDraw(
        rect(5, 5, 0, 30), inkPath({{{point(0, 0), std::nullopt}, {point(0, 30), std::nullopt}}}), true);
    const Element level = freeDraw(
        rect(5, 5, 30, 0), inkPath({{{point(0, 0), std::nullopt}, {point(30, 0), std::nullopt}}}), true);
    for (const Element& element : {upright, level}) {
        RecordingProviders recording;
        const auto result = ElementEdits::replacingGeometry(element, ElementGeometry{rect(0, 0, 10, 10), {}},
                                                            recording.providers);
        ASSERT_FALSE(result.has_value());
        EXPECT_EQ(result.error(), ElementMutationError::invalidDerivedGeometry);
        EXPECT_TRUE(recording.calls().empty());
    }
}

TEST(ElementEditFreeDrawOptions, ReplacesOnlyTheOptions) {
    RecordingProviders recording;
    const Element stroke = measuredStroke();
    // freeDraw builds its strokes with the default options, so this asks for no change.
    const auto same = ElementEdits::replacingFreeDrawOptions(stroke, FreeDrawStrokeOptions::defaults(),
                                                             recording.providers);
    ASSERT_TRUE(same.has_value());
    EXPECT_TRUE(same->sharesStorage(stroke));

    const FreeDrawStrokeOptions steady =
        *FreeDrawStrokeOptions::make(FreeDrawVariability::constant(), Scalar::constant(0.1), {});
    const auto restyled = ElementEdits::replacingFreeDrawOptions(stroke, steady, recording.providers);
    ASSERT_TRUE(restyled.has_value());
    EXPECT_EQ(restyled->kind().asFreeDraw()->strokeOptions(), steady);
    EXPECT_EQ(restyled->kind().asFreeDraw()->path(), stroke.kind().asFreeDraw()->path());
    EXPECT_EQ(restyled->common().geometry, stroke.common().geometry);
    EXPECT_EQ(restyled->common().version, stroke.common().version + 1);
    // The recorder has served both edits, so a single pair of calls also shows that the first one
    // drew nothing.
    EXPECT_EQ(recording.calls(), strokeVersionDraws);

    EXPECT_EQ(ElementEdits::replacingFreeDrawOptions(rectangle(), steady, recording.providers).error(),
              ElementMutationError::incompatibleKind);
}

} // namespace vantiro
