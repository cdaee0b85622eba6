/*
 * Drives a freehand stroke from press through drag to release and checks what reaches the store,
 * the undo history and the selection. A harness turns view points into timed samples and feeds
 * them to the session, while a recording sink in front of a real store notes the begin, update,
 * commit and cancel calls. A press clears the selection after saving it as a baseline. A finished
 * stroke leaves the selection empty, whereas a cancelled or failed one brings the baseline back
 * and adds nothing to the drawing.
 */
#include "DrawEditor/Ink/FreehandGestureSession.hpp"
#include "DrawModel/Element/Ink/FreeDrawElement.hpp"
#include "tests/DrawEditor/EditorTestSupport.hpp"
#include "tests/DrawEditor/Gestures/GestureTestSupport.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace vantiro;
using namespace EditorTest;

namespace {

using FreehandCalls = std::vector<std::string>;

// The pencil over a real store with one rectangle "a" selected, as the canvas drives it: view points in,
// samples converted through the stroke's transform.
struct FreehandHarness {
    // The selected "a" gives the session a baseline worth restoring; with an empty selection, a
    // missing restore would go unnoticed.
    explicit FreehandHarness(double zoom = 1.0)
        : store(storeOf({rectangle("a", 0, 0, 10, 10)})), sink(std::make_shared<RecordingGestureSink>(store)),
          editor(store, ToolID::pencil, false, true),
          transform(viewport(0, 0, zoom), metrics(0, 0, 800, 600)), freehand(sink, editor) {
        editor.select(ids({"a"}));
    }

    // Gives each point its own reading with an empty queue and advances the clock by 0.01, so
    // timestamps keep rising across calls. The readings are mouse readings throughout; the device
    // argument decides whether the pressure of 0.6 is kept.
    std::vector<InkInputSample> samplesAt(std::vector<Point> viewPoints, InkDeviceKind device,
                                          double pressure = 0.6) {
        std::vector<InkInputSample> samples;
        for (const Point& viewPoint : viewPoints) {
            const InkPointerReading reading{viewPoint, InkPointerSubtype::mouse, pressure, clock += 0.01, {}};
            for (const InkInputSample& sample : InkInputSample::samples(reading, {}, device, transform))
                samples.push_back(sample);
        }
        return samples;
    }

    bool press(double x, double y, InkDeviceKind device = InkDeviceKind::simulated) {
        // Built anew for each press, so it reflects the defaults, the store and the transform at
        // that moment.
        const FreehandStrokeContext context =
            FreehandStrokeContext::forPress(device, defaults.drawingDefaults(), *store, transform);
        // front() requires that the point can be mapped into the scene, since an unmappable
        // reading yields no sample.
        return freehand.begin(context, samplesAt({point(x, y)}, device).front());
    }
    void drag(std::vector<Point> viewPoints, InkDeviceKind device = InkDeviceKind::simulated) {
        freehand.extend(samplesAt(std::move(viewPoints), device));
    }
    void release(std::vector<Point> viewPoints = {}, InkDeviceKind device = InkDeviceKind::simulated) {
        freehand.end(samplesAt(std::move(viewPoints), device));
    }

    std::vector<Element> committed() const { return store->snapshot().elements.toVector(); }
    // The element must be a free-draw one, because the kind is dereferenced without a check.
    const FreeDrawElement& strokeOf(const Element& element) const { return *element.kind().asFreeDraw(); }
    // Stroke samples are stored relative to the element's frame origin. Adding the origin back
    // lets tests compare them with the points that were drawn; pressure is carried over as it is.
    std::vector<InkSample> absoluteSamples(const Element& element) const {
        std::vector<InkSample> samples;
        const Point origin = element.common().geometry.frame.origin();
        for (const InkSample& sample : strokeOf(element).path().allSamples())
            samples.push_back(*InkSample::make(point(origin.x.value() + sample.point().x.value(),
                                                     origin.y.value() + sample.point().y.value()),
                                               sample.pressure()));
        return samples;
    }

    // Members are initialized in declaration order: the sink and the editor need the store, and
    // the session needs the sink and the editor, so it has to come after them.
    std::shared_ptr<EditorStore> store;
    std::shared_ptr<RecordingGestureSink> sink;
    EditorSession editor;
    DrawingDefaultsStore defaults;
    ViewportTransform transform;
    FreehandGestureSession freehand;
    double clock = 0.0;
};

} // namespace

TEST(FreehandGestureSession, APencilDragAddsOneUnselectedStrokeOnTopAndKeepsThePencil) {
    struct Case {
        const char* label;
        InkDeviceKind device;
        bool simulatesPressure;
        double streamline;
    };
    const Case cases[] = {{"mouse", InkDeviceKind::simulated, true, 0.5},
                          {"pen", InkDeviceKind::stylus, false, 0.2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        FreehandHarness harness;
        ASSERT_TRUE(harness.press(100, 100, c.device));
        EXPECT_EQ(harness.freehand.phase(), FreehandGesturePhase::drawing);
        // The press itself has already cleared the selection of "a".
        EXPECT_TRUE(harness.editor.selectedIDs().empty());
        ASSERT_TRUE(harness.store->gesturePreview());
        harness.drag({point(110, 100), point(110.2, 100), point(120, 105)}, c.device);
        harness.release({point(130, 130)}, c.device);

        EXPECT_EQ(harness.freehand.phase(), FreehandGesturePhase::finalized);
        // The press sends begin and the first update, the three dragged points share the second
        // update, and the release goes straight to commit.
        EXPECT_EQ(harness.sink->calls,
                  (FreehandCalls{"begin 1 Add Stroke", "update 1", "update 1", "commit 1"}));
        EXPECT_EQ(harness.store->historyState().undoCount, 1);
        EXPECT_EQ(harness.store->historyState().undo->label, "Add Stroke");
        const std::vector<Element> elements = harness.committed();
        ASSERT_EQ(elements.size(), 2u);
        const FreeDrawElement& stroke = harness.strokeOf(elements[1]);
        EXPECT_EQ(stroke.simulatePressure(), c.simulatesPressure);
        EXPECT_EQ(stroke.strokeOptions().streamline().value(), c.streamline);
        const std::vector<InkSample> samples = harness.absoluteSamples(elements[1]);
        // Five points went in and four remain. At zoom 1 the tolerance is 0.5, and (110, 100)
        // gives way to (110.2, 100), which is 0.2 away.
        ASSERT_EQ(samples.size(), 4u);
        EXPECT_EQ(samples[0].point(), point(100, 100));
        EXPECT_EQ(samples[1].point(), point(110.2, 100));
        EXPECT_EQ(samples[3].point(), point(130, 130));
        // A pen stroke records pressure in its samples; a mouse stroke has none and is marked to
        // simulate it.
        EXPECT_EQ(samples[0].pressure().has_value(), !c.simulatesPressure);
        EXPECT_TRUE(harness.editor.selectedIDs().empty());
        EXPECT_EQ(harness.editor.activeTool(), ToolID::pencil);
        // The builder exists while a stroke is open and is dropped once the stroke is finalized.
        EXPECT_FALSE(harness.freehand.builder());
    }
}

TEST(FreehandGestureSession, AClickMakesADotAndAStrokeEndingNearItsStartCloses) {
    FreehandHarness click;
    ASSERT_TRUE(click.press(50, 60));
    click.release();
    ASSERT_EQ(click.committed().size(), 2u);
    EXPECT_TRUE(click.strokeOf(click.committed()[1]).isDot());
    // A press and a release with no points between them still store two samples, not one.
    EXPECT_EQ(click.strokeOf(click.committed()[1]).path().allSamples().size(), 2u);

    // At zoom 2 the tolerance is 0.25 scene units and the closing distance 4 (8 view points).
    struct Case {
        const char* label;
        Point end;
        bool closes;
    };
    // The press at view x = 200 and the end at 207.9 are 7.9 / 2 = 3.95 scene units apart, inside
    // the limit of 4; 208.1 gives 4.05 and leaves the stroke open.
    const Case cases[] = {{"within 8 view points", point(207.9, 200), true},
                          {"beyond 8 view points", point(208.1, 200), false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        FreehandHarness harness(2.0);
        ASSERT_TRUE(harness.press(200, 200));
        EXPECT_EQ(harness.freehand.builder()->tolerance().value(), 0.25);
        EXPECT_EQ(harness.freehand.closeDistance()->value(), 4.0);
        // The detour takes the stroke well away from its start, so that it closes by coming back
        // and not by having stayed there.
        harness.drag({point(300, 200), point(300, 300)});
        harness.release({c.end});
        ASSERT_EQ(harness.committed().size(), 2u);
        EXPECT_EQ(harness.strokeOf(harness.committed()[1]).isClosed(), c.closes);
    }
}

TEST(FreehandGestureSession, ASecondPressOrACancelDropsTheOpenStrokeAndRestoresTheSelection) {
    FreehandHarness harness;
    ASSERT_TRUE(harness.press(100, 100));
    harness.drag({point(150, 150)});
    ASSERT_TRUE(harness.press(300, 300));
    // The open stroke is cancelled before the new gesture begins, so the two never overlap in the
    // store.
    EXPECT_EQ(harness.sink->calls, (FreehandCalls{"begin 1 Add Stroke", "update 1", "update 1", "cancel 1",
                                                  "begin 2 Add Stroke", "update 2"}));
    // The first stroke's baseline came back before the second captured it.
    EXPECT_EQ(harness.freehand.baselineSelection(), ids({"a"}));
    const std::optional<GesturePreview> preview = harness.store->gesturePreview();
    ASSERT_TRUE(preview);
    EXPECT_EQ(preview->id.rawValue, 2u);
    ASSERT_EQ(preview->states.size(), 1u);
    EXPECT_EQ(preview->states[0].element.id(), *harness.freehand.insertionID());
    // Position 0 belongs to the rectangle, so the preview places the new stroke on top of it.
    EXPECT_EQ(preview->states[0].position, 1);

    harness.freehand.cancel();
    EXPECT_EQ(harness.freehand.phase(), FreehandGesturePhase::cancelled);
    EXPECT_EQ(harness.editor.selectedIDs(), ids({"a"}));
    EXPECT_FALSE(harness.store->hasActiveGesture());
    EXPECT_EQ(harness.store->historyState().undoCount, 0);
    EXPECT_EQ(harness.committed().size(), 1u);
    // Still the number of the gesture just cancelled: cancelling does not advance it.
    EXPECT_EQ(harness.freehand.nextGestureRawValue(), 2u);

    // Nothing is open now: a late drag, release or cancel does nothing.
    harness.drag({point(10, 10)});
    harness.release({point(10, 10)});
    harness.freehand.cancel();
    // Six calls up to the second press plus the one cancel make seven; the late calls reached the
    // sink with nothing.
    EXPECT_EQ(harness.sink->calls.size(), 7u);
}

TEST(FreehandGestureSession, FailuresAreSilentAndLeaveTheDrawingUnchanged) {
    for (const char* refused : {"begin", "update", "commit"}) {
        SCOPED_TRACE(refused);
        FreehandHarness harness;
        harness.sink->refused = refused;
        const bool began = harness.press(100, 100);
        harness.drag({point(150, 150)});
        harness.release({point(200, 150)});
        // A press sends both begin and the first update, so refusing either makes the press itself
        // fail. A refused commit shows up at the release.
        EXPECT_EQ(began, std::string(refused) == "commit");
        EXPECT_EQ(harness.freehand.phase(), FreehandGesturePhase::cancelled);
        EXPECT_EQ(harness.editor.selectedIDs(), ids({"a"}));
        EXPECT_EQ(harness.committed().size(), 1u);
        EXPECT_FALSE(harness.store->hasActiveGesture());
        EXPECT_EQ(harness.store->historyState().undoCount, 0);
    }

    // A stroke whose samples cannot be coarsened under the cap: at zoom 1e300 the tolerance is 5e-301
    // scene units, and 8,193 samples one scene unit apart outrun sixty-four doublings.
    FreehandHarness endless(1e300);
    ASSERT_TRUE(endless.press(0, 0));
    std::vector<InkInputSample> samples;
    // The samples are made directly in scene units, because at this zoom one scene unit
    // corresponds to 1e300 view points. With the press they number 8,193.
    for (int i = 1; i <= 8192; ++i)
        samples.push_back(InkInputSample{point(i, 0), std::nullopt, 1.0, {}});
    endless.freehand.extend(samples);
    // Sixty-four doublings multiply the tolerance by about 1.8e19, to roughly 9e-282, still far
    // below the spacing of 1, so no samples merge and the stroke is given up.
    EXPECT_EQ(endless.freehand.phase(), FreehandGesturePhase::cancelled);
    EXPECT_EQ(endless.editor.selectedIDs(), ids({"a"}));
    EXPECT_EQ(endless.committed().size(), 1u);
    EXPECT_FALSE(endless.store->hasActiveGesture());
}
