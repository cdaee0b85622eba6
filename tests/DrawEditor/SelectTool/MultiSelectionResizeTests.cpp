/*
 * Resizes several elements at once through a handle of their common frame. The geometry part turns
 * a handle position into two factors and a fixed anchor; the provider applies these to every
 * baseline element, then lays out the bound labels and grows a container whose label no longer
 * fits. Some tests call the geometry or draft() directly, others run a whole gesture through the
 * session and read the result back from the store. Each draft starts from the baselines and not
 * from the draft before it, so repeated moves do not add up.
 */
#include "DrawEditor/SelectTool/MultiSelectionResizeDraftProvider.hpp"
#include "DrawModel/Relationships/SnapshotLinkage.hpp"
#include "tests/DrawEditor/BoundText/TextLayoutTestSupport.hpp"
#include "tests/DrawEditor/EditorTestSupport.hpp"
#include "tests/DrawEditor/Gestures/GestureTestSupport.hpp"

#include <gtest/gtest.h>

#include <numbers>

using namespace vantiro;
using namespace EditorTest;

namespace {

using Handle = SelectionBoxHandleKind;

const GestureModifiers resizeShift = GestureModifiers::shift();
const GestureModifiers resizeOption = GestureModifiers::option();

// The angle is in radians. Both values are dereferenced unchecked, so pass only sizes and angles
// that make() accepts.
ElementGeometry resizeFrame(double x, double y, double width, double height, double angle = 0) {
    return ElementGeometry{*Rect::make(x, y, width, height), *Angle::make(angle)};
}

// A label of the given text in the container, font 20, centred both ways.
Element resizeLabel(const std::string& identifier, const std::string& container, const std::string& text) {
    // Only the text is replaced, and the same string serves as wrapped and original text, so the
    // label starts without line breaks. Font, alignment and container come from the shared label
    // helper.
    const Element base = label(identifier, container);
    const TextElement& payload = *base.kind().asText();
    return base.withKind(ElementKind::text(
        *TextElement::make(text, text, payload.fontSize(), payload.fontFamily(), payload.textAlign(),
                           payload.verticalAlign(), payload.lineHeight(), payload.containerID(),
                           payload.baseline(), payload.autoResize(), JSONObject())));
}

// r1 (0, 0, 100 × 40) holds label t1; r2 (200, 0, 100 × 100). Their common frame is (0, 0, 300 × 100).
std::vector<Element> resizeScene(const std::string& labelText) {
    // The label stands between the two rectangles on purpose: its scene position is 1, while
    // drafts list it last. A test below relies on the difference.
    return {naming(rectangle("r1", 0, 0, 100, 40), "t1"), resizeLabel("t1", "r1", labelText),
            rectangle("r2", 200, 0, 100, 100)};
}

Element resizeElement(const EditorStore& store, const char* identifier) {
    return *SnapshotLinkage(store.snapshot()).element(id(identifier));
}

// Treats the whole scene as the selection and splits it into bound labels and everything else,
// because labels are not scaled on their own but follow their container. A text without a
// container counts as an ordinary element. The frame is fixed at 300 × 100, so this fits only
// scenes made by resizeScene.
std::unique_ptr<MultiSelectionResizeDraftProvider>
resizeProvider(const GestureHarness& harness, Handle handle,
               std::shared_ptr<const TextLayoutProducing> engine) {
    const SceneSnapshot snapshot = harness.store->snapshot();
    std::vector<ElementState> baselines;
    std::vector<ElementState> labels;
    for (std::size_t position = 0; position < snapshot.elements.size(); ++position) {
        const Element& element = snapshot.elements[position];
        // The position is the index in the full scene, not in the list the state goes into, so it
        // survives the split.
        const ElementState state{element, static_cast<std::int64_t>(position)};
        const TextElement* text = element.kind().asText();
        (text != nullptr && text->containerID() ? labels : baselines).push_back(state);
    }
    return MultiSelectionResizeDraftProvider::make(baselines, labels, resizeFrame(0, 0, 300, 100), handle,
                                                   harness.store->providers(), std::move(engine),
                                                   harness.snapContext());
}

} // namespace

TEST(MultiSelectionResize, TheDominantFactorDecidesAndNothingIsEverMirrored) {
    // No side may become shorter than 1 unit: 1 / 100 = 0.01 across and 1 / 50 = 0.02 down. A
    // uniform scale has to satisfy both, so it takes the larger value.
    const MultiSelectionMinimumScales minimum = MultiSelectionResizeGeometry::minimumScales({}, 100, 50, 1.0);
    EXPECT_EQ(minimum, (MultiSelectionMinimumScales{0.01, 0.02, 0.02}));
    struct Case {
        const char* label;
        ElementGeometry frame;
        Handle handle;
        GestureModifiers modifiers;
        double x, y;
        double scaleX, scaleY;
        Point anchor;
    };
    // Worked numbers: at (200, 60) the corner's factors are 2 and 1.2, and the larger wins. At
    // (-50, -50) they are negative and the uniform minimum 0.02 replaces them. With option the top
    // handle is measured from the centre: 50 units against half a height of 25 gives 2. The left
    // handle at 120 has passed its anchor at 100, so the width stops at 0.01. In the rotated frame
    // the top left corner lies at (75, -25), and the pointer's offset (-100, 200) turned back by
    // 90° is (200, 100), twice the size.
    const Case cases[] = {
        {"corner keeps proportions",
         resizeFrame(0, 0, 100, 50),
         Handle::bottomRight,
         {},
         200,
         60,
         2,
         2,
         point(0, 0)},
        {"across the anchor takes the uniform minimum",
         resizeFrame(0, 0, 100, 50),
         Handle::bottomRight,
         {},
         -50,
         -50,
         0.02,
         0.02,
         point(0, 0)},
        {"side stretches one axis",
         resizeFrame(0, 0, 100, 50),
         Handle::right,
         {},
         150,
         999,
         1.5,
         1,
         point(0, 25)},
        {"side with shift is uniform", resizeFrame(0, 0, 100, 50), Handle::right, resizeShift, 150, 25, 1.5,
         1.5, point(0, 25)},
        {"option anchors at the centre", resizeFrame(0, 0, 100, 50), Handle::top, resizeOption, 50, -25, 1, 2,
         point(50, 25)},
        {"a side never shrinks below one unit",
         resizeFrame(0, 0, 100, 50),
         Handle::left,
         {},
         120,
         25,
         0.01,
         1,
         point(100, 25)},
        {"a corner of a zero-width frame scales by its height",
         resizeFrame(0, 0, 0, 50),
         Handle::bottomRight,
         {},
         10,
         100,
         2,
         2,
         point(0, 0)},
        {"a rotated frame works in its own axes",
         resizeFrame(0, 0, 100, 50, std::numbers::pi / 2),
         Handle::bottomRight,
         {},
         -25,
         175,
         2,
         2,
         point(75, -25)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The minimum is computed from each case's own frame, since the 0.01 and 0.02 above hold
        // only for 100 × 50.
        const auto minimumOfFrame = MultiSelectionResizeGeometry::minimumScales(
            {}, c.frame.frame.width().value(), c.frame.frame.height().value(), 1.0);
        const auto scales = MultiSelectionResizeGeometry::scales(c.frame, c.handle, c.modifiers,
                                                                 point(c.x, c.y), minimumOfFrame);
        ASSERT_TRUE(scales);
        EXPECT_NEAR(scales->scaleX.value(), c.scaleX, 1e-12);
        EXPECT_NEAR(scales->scaleY.value(), c.scaleY, 1e-12);
        EXPECT_NEAR(scales->anchor.x.value(), c.anchor.x.value(), 1e-12);
        EXPECT_NEAR(scales->anchor.y.value(), c.anchor.y.value(), 1e-12);
    }
    // A right handle stretches only the width, and a width of 0 gives no factor to compute. The
    // bottom right corner in the table manages with the same frame because the height can stand
    // in.
    const auto degenerate = MultiSelectionResizeGeometry::scales(resizeFrame(0, 0, 0, 50), Handle::right, {},
                                                                 point(10, 10), minimum);
    ASSERT_FALSE(degenerate);
    EXPECT_EQ(degenerate.error(), MultiSelectionResizeError::degenerateFrame);

    // No text below a font size of 1 under a uniform scale.
    const std::vector<Element> withText{rectangle("r", 0, 0, 1000, 1000), text("t", 0, 0)};
    // 1 / 20 = 0.05 takes a font size of 20 down to 1. That is stricter than the 1 / 1000 which
    // the frame alone would allow, so the text decides.
    EXPECT_EQ(MultiSelectionResizeGeometry::minimumScales(withText, 1000, 1000, 1.0).uniform, 0.05);
}

TEST(MultiSelectionResize, ALabelFollowsItsContainerAndGrowsItByTheHandle) {
    struct Case {
        const char* label;
        Handle handle;
        GestureModifiers modifiers;
        double dx, dy;
        Rect container;
        double fontSize;
    };
    // The label's 19 characters fit one line in r1; at half the width they wrap into four lines of 25
    // (12.5 at font 10), so r1 must grow to 110 (60).
    const Case cases[] = {
        {"right: grows downwards", Handle::right, {}, -150, 0, *Rect::make(0, 0, 50, 110), 20},
        {"right with option: grows both ways", Handle::right, resizeOption, -75, 0,
         *Rect::make(75, -35, 50, 110), 20},
        {"top right: uniform half, grows upwards",
         Handle::topRight,
         {},
         -150,
         50,
         *Rect::make(0, 10, 50, 60),
         10},
        // At font 40 the room of 190 holds two lines of 50.
        {"bottom right: uniform double doubles the font",
         Handle::bottomRight,
         {},
         300,
         100,
         *Rect::make(0, 0, 200, 110),
         40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The expected halves depend on the pointer not being snapped: a handle moved to x = 150
        // would otherwise land on a multiple of 20.
        GestureHarness harness(resizeScene("aaaa bbbb cccc dddd"), 1.0, false);
        auto provider = resizeProvider(harness, c.handle, fixedAdvanceLayout());
        ASSERT_TRUE(provider);
        // Read before the provider is moved into the session, because the pointer is empty
        // afterwards.
        const Point grab = provider->grabScenePoint();
        harness.session.begin(std::move(provider), grab, harness.transform, c.modifiers, 0.0);
        harness.move(grab.x.value() + c.dx, grab.y.value() + c.dy, c.modifiers);
        harness.release(grab.x.value() + c.dx, grab.y.value() + c.dy, c.modifiers);

        ASSERT_TRUE(harness.store->historyState().undo);
        EXPECT_EQ(harness.store->historyState().undo->label, "Resize");
        const Element container = resizeElement(*harness.store, "r1");
        EXPECT_EQ(container.common().geometry.frame, c.container);
        const Element label = resizeElement(*harness.store, "t1");
        // A side handle leaves the font at 20 and only rewraps the text; a corner scales the font
        // by the uniform factor.
        EXPECT_EQ(label.kind().asText()->fontSize().value(), c.fontSize);
        // Wrapping adds line breaks to the displayed text only. The original must stay as typed,
        // or later layouts would start from old breaks.
        EXPECT_EQ(label.kind().asText()->originalText(), "aaaa bbbb cccc dddd");
        const Rect& frame = label.common().geometry.frame;
        EXPECT_GE(frame.minY().value(), c.container.minY().value());
        EXPECT_LE(frame.maxY().value(), c.container.maxY().value());
        EXPECT_GE(frame.minX().value(), c.container.minX().value());
        EXPECT_LE(frame.maxX().value(), c.container.maxX().value());
    }
}

TEST(MultiSelectionResize, TheHandleSnapsToTheGridAndTheDraftListsLabelsLast) {
    GestureHarness harness(resizeScene("Label"));
    auto provider = resizeProvider(harness, Handle::bottomRight, fixedAdvanceLayout());
    ASSERT_TRUE(provider);
    EXPECT_EQ(provider->grabScenePoint(), point(300, 100));
    // Both rectangles come before the label although it stands between them in the scene. The
    // drafted states below follow the same order.
    std::vector<GestureTarget> expectedTargets{GestureTarget::existing(id("r1")),
                                               GestureTarget::existing(id("r2")),
                                               GestureTarget::existing(id("t1"))};
    EXPECT_EQ(provider->targets(), expectedTargets);

    // The handle would land on (593, 197); the grid puts it on (600, 200): exactly twice the size.
    const auto snapped = provider->draft(point(300, 100), point(593, 197), {}, 0.0);
    ASSERT_TRUE(snapped);
    ASSERT_EQ(snapped->size(), 3u);
    EXPECT_EQ(snapped->at(0).element.id(), id("r1"));
    EXPECT_EQ(snapped->at(1).element.common().geometry.frame, *Rect::make(400, 0, 200, 200));
    EXPECT_EQ(snapped->at(2).element.id(), id("t1"));
    // The state keeps the label's place in the scene, 1, even though it is third in the list.
    EXPECT_EQ(snapped->at(2).position, 1);
    EXPECT_EQ(snapped->at(2).element.kind().asText()->fontSize().value(), 40.0);
    // "Label" at font 40 is 100 × 50, centred in r1's 190 × 70 room.
    EXPECT_EQ(snapped->at(2).element.common().geometry.frame, *Rect::make(50, 15, 100, 50));

    // With command the handle follows the pointer; drafts start from the baselines each time.
    const auto exact = provider->draft(point(300, 100), point(593, 197), GestureModifiers::command(), 0.0);
    ASSERT_TRUE(exact);
    // The factors are 593 / 300, about 1.977, and 197 / 100 = 1.97; the larger one applies to both
    // axes.
    EXPECT_DOUBLE_EQ(exact->at(1).element.common().geometry.frame.width().value(), 100 * (593.0 / 300.0));
    // Going back to the first position after a different draft must give the first result again,
    // which fails if drafts build on each other.
    const auto again = provider->draft(point(300, 100), point(593, 197), {}, 0.0);
    ASSERT_TRUE(again);
    ASSERT_EQ(again->size(), snapped->size());
    for (std::size_t index = 0; index < again->size(); ++index)
        EXPECT_TRUE(again->at(index).isEquivalent(snapped->at(index)));

    // A factor of 1 leaves the label's font alone.
    const auto unchanged = provider->draft(point(300, 100), point(300, 100), {}, 0.0);
    ASSERT_TRUE(unchanged);
    EXPECT_EQ(unchanged->at(2).element.kind().asText()->fontSize().value(), 20.0);
}

TEST(MultiSelectionResize, TheBundledFontsLayTheLabelOutInTheResizedContainer) {
    GestureHarness harness(resizeScene("a label in the bundled font"), 1.0, false);
    auto provider = resizeProvider(harness, Handle::bottomRight, TextLayoutEngineProducer::shared());
    ASSERT_TRUE(provider);
    // Doubling turns r1 into 200 × 80 and leaves the label a room 190 wide. Real font metrics are
    // not round numbers, so the checks below use bounds instead of exact frames.
    const auto states = provider->draft(point(300, 100), point(600, 200), {}, 0.0);
    ASSERT_TRUE(states);
    ASSERT_EQ(states->size(), 3u);
    const Element& container = states->at(0).element;
    const Element& label = states->at(2).element;
    EXPECT_EQ(label.kind().asText()->fontSize().value(), 40.0);
    EXPECT_EQ(label.kind().asText()->originalText(), "a label in the bundled font");
    // The line break shows that the text was wrapped to the room at font size 40; the original
    // text has none.
    EXPECT_NE(label.kind().asText()->text().find('\n'), std::string::npos);
    const Rect& frame = label.common().geometry.frame;
    const Rect& box = container.common().geometry.frame;
    EXPECT_EQ(box.width().value(), 200.0);
    EXPECT_GE(box.height().value(), 80.0);
    EXPECT_LE(frame.width().value(), 190.0);
    EXPECT_GE(frame.minY().value(), box.minY().value());
    EXPECT_LE(frame.maxY().value(), box.maxY().value());
}

TEST(MultiSelectionResize, ErrorsCancelTheGestureAndRefusedSelectionsGetNoProvider) {
    // A standalone text accepts only equal factors: a side handle fails the draft.
    GestureHarness harness({rectangle("r", 0, 0, 100, 100), text("t", 200, 0)});
    const SceneSnapshot before = harness.store->snapshot();
    std::vector<ElementState> baselines{{before.elements[0], 0}, {before.elements[1], 1}};
    auto provider = MultiSelectionResizeDraftProvider::make(baselines, {}, resizeFrame(0, 0, 240, 100),
                                                            Handle::right, harness.store->providers(),
                                                            fixedAdvanceLayout(), harness.snapContext());
    ASSERT_TRUE(provider);
    // Drafting directly shows which error it is; the session run that follows shows only that the
    // gesture was cancelled. The rectangle alone could be stretched, but one refusing element
    // fails the whole draft, so nothing is half resized.
    EXPECT_EQ(provider->draft(point(240, 50), point(300, 50), {}, 0.0).error(),
              GestureDraftError(ElementMutationError::incompatibleKind));
    harness.session.begin(std::move(provider), point(240, 50), harness.transform, {}, 0.0);
    harness.move(300, 50);
    harness.release(300, 50);
    EXPECT_EQ(harness.session.phase(), GesturePhase::cancelled);
    EXPECT_EQ(harness.store->snapshot(), before);
    EXPECT_EQ(harness.store->historyState().undoCount, 0);

    // Passes all elements as baselines and no labels. The frame of 100 × 100 need not match their
    // real extent, because only the choice of elements is under test.
    const auto make = [&](std::vector<Element> elements) {
        std::vector<ElementState> states;
        for (std::size_t index = 0; index < elements.size(); ++index)
            states.push_back({elements[index], static_cast<std::int64_t>(index)});
        return MultiSelectionResizeDraftProvider::make(states, {}, resizeFrame(0, 0, 100, 100), Handle::right,
                                                       harness.store->providers(), fixedAdvanceLayout(),
                                                       harness.snapContext());
    };
    EXPECT_FALSE(make({rectangle("a", 0, 0, 10, 10)}));
    EXPECT_FALSE(make({rectangle("a", 0, 0, 10, 10), rectangle("b", 0, 0, 10, 10, lockedShape())}));
    EXPECT_FALSE(make({rectangle("a", 0, 0, 10, 10), unsupported("b")}));
    EXPECT_FALSE(make({rectangle("a", 0, 0, 10, 10), rectangle("b", 0, 0, 10, 10, deletedShape())}));
    // The counterpart to the refusals above: two plain rectangles are accepted, so those refusals
    // come from the count, the lock, the unsupported kind or the deletion.
    EXPECT_TRUE(make({rectangle("a", 0, 0, 10, 10), rectangle("b", 0, 0, 10, 10)}));
}
