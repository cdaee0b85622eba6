/*
 * Checks that the render scene types behave as values: equality and hashes follow content, even
 * for a text layout held through a shared pointer, and copies share their primitives until one is
 * given a new list. A fixture builds one element with a path, a text and a placeholder; the tests
 * build it again to get an equal but separate value, or copy it and change one thing. Primitives
 * are changed by taking a vector copy, editing that and assigning it back.
 */
#include "DrawRendering/Scene/RenderPathTrace.hpp"
#include "DrawRendering/Scene/RenderScene.hpp"

#include "RenderingTestSupport.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace vantiro {
namespace {

using namespace RenderingTest;

Rect sceneModelRect(double x, double y, double width, double height) {
    return *Rect::make(x, y, width, height);
}

// Only the path depends on the side; stroke, dash and fill are the same for every square. Squares
// of side 30 and 30.5 therefore differ in geometry alone.
RenderPathPrimitive sceneModelSquare(double side) {
    GeometryPath path;
    path.commands = {PathCommand::move(*Point::make(0, 0)), PathCommand::line(*Point::make(side, 0)),
                     PathCommand::line(*Point::make(side, side)), PathCommand::close()};
    return RenderPathPrimitive{
        path, RenderStroke{RenderColor::make(0, 0, 0, 1), 2, DashPattern{{8, 10}}, StrokeCap::butt},
        RenderFill{RenderPaint::color(RenderColor::make(1, 0, 0, 1)), RenderFillPattern::hachure(8, -0.7), 1},
        FillRule::nonZero, RenderPathInteraction::traced()};
}

// The cases below rely on the order path, text, placeholder at indexes 0, 1 and 2. Primitives use
// coordinates local to the frame, while the visual bounds are in scene coordinates: the frame (10,
// 20, 30, 30) grown by 1 on each side, half the stroke width of 2, gives (9, 19, 32, 32). The
// diagnostic appears twice so that removing one shows that repeats count.
RenderElement sceneModelElement() {
    const Rect frame = sceneModelRect(10, 20, 30, 30);
    const std::shared_ptr<const TextLayout> layout = std::make_shared<const TextLayout>(
        sharedEngine().layout(storedFrame("Hi", sceneModelRect(0, 0, 30, 30), 20, "top")));
    return RenderElement{
        *ElementID::fromRawValue("shape"),
        3,
        77,
        *ElementTransform::make(frame, Angle::zero()),
        {sceneModelSquare(30),
         RenderTextPrimitive{layout, sceneModelRect(0, 0, 30, 30), RenderColor::make(0, 0, 0, 1), 1},
         RenderPlaceholderPrimitive{
             sceneModelRect(0, 0, 30, 30), "embeddable",
             RenderStroke{RenderColor::make(0.5, 0.5, 0.5, 1), 1, DashPattern{{4, 4}}, StrokeCap::butt}}},
        sceneModelRect(9, 19, 32, 32),
        {RenderDiagnostic::arrowheadFallback, RenderDiagnostic::arrowheadFallback}};
}

template <class T> std::size_t sceneModelHash(const T& value) {
    return std::hash<T>{}(value);
}

TEST(RenderSceneModel, ElementsBuiltAlikeAreEqualAndAnyFieldTellsThemApart) {
    const RenderElement element = sceneModelElement();
    RenderElement again = sceneModelElement(); // its own layout, equal in content
    EXPECT_EQ(element, again);
    // Equal values must hash alike. The two elements hold different layout objects, so hashing the
    // pointer instead of the content would fail here.
    EXPECT_EQ(sceneModelHash(element), sceneModelHash(again));

    struct Case {
        const char* label;
        std::function<void(RenderElement&)> change;
    };
    const Case cases[] = {
        {"version", [](RenderElement& e) { e.version = 4; }},
        {"nonce", [](RenderElement& e) { e.versionNonce = 78; }},
        {"bounds", [](RenderElement& e) { e.visualBounds = sceneModelRect(9, 19, 32, 33); }},
        {"no bounds", [](RenderElement& e) { e.visualBounds.reset(); }},
        {"diagnostic", [](RenderElement& e) { e.diagnostics.pop_back(); }},
        {"primitive order",
         [](RenderElement& e) {
             std::vector<RenderPrimitive> primitives = e.primitives.toVector();
             std::swap(primitives[0], primitives[2]);
             e.primitives = primitives;
         }},
        {"dash",
         [](RenderElement& e) {
             std::vector<RenderPrimitive> primitives = e.primitives.toVector();
             primitives[0] = sceneModelSquare(30.5);
             e.primitives = primitives;
         }},
        {"text opacity",
         [](RenderElement& e) {
             std::vector<RenderPrimitive> primitives = e.primitives.toVector();
             // Index 1 has to be the text primitive, because the result of asText is dereferenced
             // unchecked. The local copy is edited and put back, leaving the shared original
             // alone.
             RenderTextPrimitive text = *primitives[1].asText();
             text.opacity = 0.5;
             primitives[1] = text;
             e.primitives = primitives;
         }},
        {"layout content",
         [](RenderElement& e) {
             std::vector<RenderPrimitive> primitives = e.primitives.toVector();
             RenderTextPrimitive text = *primitives[1].asText();
             text.layout = std::make_shared<const TextLayout>(
                 sharedEngine().layout(storedFrame("Ho", sceneModelRect(0, 0, 30, 30), 20, "top")));
             primitives[1] = text;
             e.primitives = primitives;
         }},
        {"no primitives", [](RenderElement& e) { e.primitives = {}; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Starts each case from the untouched element, so changes do not add up and each
        // difference is tested alone.
        RenderElement changed = element;
        c.change(changed);
        EXPECT_NE(changed, element);
    }
}

TEST(RenderSceneModel, CopiesShareTheirPrimitivesAndEditsLeaveTheOriginal) {
    const RenderElement element = sceneModelElement();
    RenderElement copy = element;
    ASSERT_EQ(copy.primitives.size(), 3u);
    // Equal addresses prove that copying the element did not copy its primitives.
    EXPECT_EQ(&copy.primitives[0], &element.primitives[0]);

    // The vector is an independent copy, and assigning it gives only this element a new list.
    // Editing shared storage in place would have changed the original too.
    std::vector<RenderPrimitive> edited = copy.primitives.toVector();
    edited.pop_back();
    copy.primitives = edited;
    EXPECT_EQ(element.primitives.size(), 3u);
    EXPECT_EQ(element, sceneModelElement());
    EXPECT_NE(copy, element);
    EXPECT_NE(sceneModelHash(copy), sceneModelHash(element));

    // A list that was never filled and one assigned from an empty vector must be the same value,
    // with the same hash.
    RenderElement none = element;
    none.primitives = {};
    RenderElement emptied = element;
    emptied.primitives = std::vector<RenderPrimitive>{};
    EXPECT_EQ(none, emptied);
    EXPECT_EQ(sceneModelHash(none), sceneModelHash(emptied));
}

TEST(RenderSceneModel, SolidFillsKeepTheirLineWidthAndHashFoldsNegativeZero) {
    const RenderFill thin{RenderPaint::color(RenderColor::make(0, 0, 1, 1)), RenderFillPattern::solid(), 0.5};
    RenderFill thick = thin;
    // The width takes part in equality even though the pattern is solid.
    thick.patternLineWidth = 1.5;
    EXPECT_NE(thin, thick);
    EXPECT_NE(RenderPaint::canvasBackground(), RenderPaint::color(RenderColor::clear()));

    // 0.0 and -0.0 compare equal but have different bits, so a hash over the raw bits would give
    // equal fills different hashes and break lookups in hashed containers.
    const RenderFill positive{RenderPaint::canvasBackground(), RenderFillPattern::zigzag(4, 0.0, 2), 0.0};
    const RenderFill negative{RenderPaint::canvasBackground(), RenderFillPattern::zigzag(4, -0.0, 2), -0.0};
    EXPECT_EQ(positive, negative);
    EXPECT_EQ(sceneModelHash(positive), sceneModelHash(negative));
    EXPECT_NE(RenderFillPattern::hachure(4, 1), RenderFillPattern::crossHatch(4, 1));
}

TEST(RenderSceneModel, OutcomesAndScenesCompareByTheirLists) {
    const ElementID id = *ElementID::fromRawValue("x");
    const RenderOmission unsupported{id, RenderOmission::Reason::unsupportedWithoutBounds("magicframe")};
    const RenderOmission failed{id, RenderOmission::Reason::derivedGeometryFailed()};
    EXPECT_NE(unsupported, failed);
    EXPECT_EQ(unsupported.reason.asUnsupportedWithoutBounds()->type, "magicframe");

    const RenderElementOutcome rendered = RenderElementOutcome::rendered(sceneModelElement());
    ASSERT_NE(rendered.asRendered(), nullptr);
    // The accessor for the other alternative returns null, so callers must test the pointer before
    // using it.
    EXPECT_EQ(rendered.asOmitted(), nullptr);
    EXPECT_NE(rendered, RenderElementOutcome::omitted(failed));

    const RenderScene scene{{sceneModelElement()}, {unsupported}};
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    EXPECT_EQ(scene, (RenderScene{{sceneModelElement()}, {unsupported}}));
    EXPECT_EQ(sceneModelHash(scene), sceneModelHash(RenderScene{{sceneModelElement()}, {unsupported}}));
    // Each list counts by itself: here only the omission differs, and in the next check only the
    // elements do.
    EXPECT_NE(scene, (RenderScene{{sceneModelElement()}, {failed}}));
    EXPECT_NE(scene, (RenderScene{{}, {unsupported}}));
}

} // namespace
} // namespace vantiro
