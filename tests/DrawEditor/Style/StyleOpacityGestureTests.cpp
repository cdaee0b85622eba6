/*
 * Drives an opacity drag through begin, update, and end or cancel, and checks what each step
 * leaves in the store, the undo history and the defaults. With editable elements selected, updates
 * go to a store preview and end commits them as one step. With nothing selected, updates go
 * straight into the defaults of a drawing tool, and cancel puts the earlier value back. Each test
 * builds its own window, whose session, store and defaults the gesture works on.
 */
#include "DrawEditor/Style/StyleOpacityGesture.hpp"
#include "Platform/Log/TestSink.hpp"
#include "tests/DrawEditor/EditorTestSupport.hpp"
#include "tests/DrawEditor/Style/StyleTestSupport.hpp"

#include <gtest/gtest.h>

namespace vantiro {

namespace {

using namespace EditorTest;

// Both make calls are dereferenced unchecked, so pass only values that Scalar and Opacity accept.
Opacity percent(double value) {
    return *Opacity::make(*Scalar::make(value));
}

double opacityOf(const Element& element) {
    return element.common().style.opacity().value().value();
}

// Two updates are sent so that the test shows the last one, 60, replacing 30 instead of adding a
// second undo step.
TEST(StyleOpacityGesture, PreviewsWithoutHistoryAndCommitsOneStep) {
    const Element box = naming(rectangle("box", 0, 0, 100, 60), "box-label");
    StyleWindow window({box, label("box-label", "box"), rectangle("other", 200, 0, 10, 10)});
    window.session->select(ids({"box"}));
    StyleOpacityGesture gesture(*window.session, *window.store, window.defaults);

    ASSERT_TRUE(gesture.begin());
    EXPECT_TRUE(gesture.isActive());
    // A begin during a running drag is refused and leaves that drag in place, as the updates below
    // still work.
    EXPECT_FALSE(gesture.begin());
    gesture.update(percent(30));
    gesture.update(percent(60));
    // The container and its label fade together in the preview; nothing is committed yet.
    const std::optional<GesturePreview> preview = window.store->gesturePreview();
    ASSERT_TRUE(preview.has_value());
    // One element is selected but two states are previewed, because the label follows its box;
    // "other" stays out.
    ASSERT_EQ(preview->states.size(), 2u);
    for (const ElementState& state : preview->states) {
        EXPECT_EQ(opacityOf(state.element), 60.0);
        // Previews keep each element's own stamps.
        EXPECT_EQ(state.element.common().versionNonce,
                  window.element(state.element.id().rawValue()).common().versionNonce);
    }
    EXPECT_EQ(window.undoCount(), 0);
    // Reads the committed element, which keeps its 100 until end.
    EXPECT_EQ(opacityOf(window.element("box")), 100.0);

    gesture.end();
    EXPECT_FALSE(gesture.isActive());
    EXPECT_EQ(window.undoCount(), 1);
    EXPECT_EQ(window.undoLabel(), "Opacity");
    EXPECT_EQ(opacityOf(window.element("box")), 60.0);
    EXPECT_EQ(opacityOf(window.element("box-label")), 60.0);
    EXPECT_EQ(opacityOf(window.element("other")), 100.0);
    // Ending the drag also makes 60 the default opacity for what is drawn next.
    EXPECT_EQ(window.defaults.drawingDefaults().opacity, percent(60));
}

TEST(StyleOpacityGesture, CancelRestoresAndGestureIdsCountUp) {
    StyleWindow window({rectangle("a", 0, 0, 10, 10), rectangle("locked", 20, 0, 10, 10, lockedShape())});
    StyleOpacityGesture gesture(*window.session, *window.store, window.defaults);

    window.session->select(ids({"locked"}));
    EXPECT_FALSE(gesture.begin()); // nothing editable: no id used, no store gesture
    EXPECT_FALSE(window.store->hasActiveGesture());

    window.session->select(ids({"a"}));
    ASSERT_TRUE(gesture.begin());
    gesture.update(percent(20));
    EXPECT_TRUE(gesture.cancel());
    EXPECT_FALSE(window.store->gesturePreview().has_value());
    EXPECT_EQ(opacityOf(window.element("a")), 100.0);
    EXPECT_EQ(window.undoCount(), 0);

    // begin then end without an update: no history entry and the defaults stay.
    ASSERT_TRUE(gesture.begin());
    gesture.end();
    EXPECT_EQ(window.undoCount(), 0);
    EXPECT_EQ(window.defaults.drawingDefaults(), DrawingDefaults::standard());

    // The third drag is gesture 3: a cancel that names it is what ends it in the store.
    ASSERT_TRUE(gesture.begin());
    // Id 2 belongs to the drag that has already ended, so the store refuses it and the running
    // drag survives.
    EXPECT_FALSE(window.store->cancelGesture(GestureID{2}));
    ASSERT_TRUE(window.store->cancelGesture(GestureID{3}));
    // The store already dropped it: cancel still clears the drag.
    EXPECT_TRUE(gesture.cancel());
    EXPECT_FALSE(gesture.isActive());
}

TEST(StyleOpacityGesture, WithNothingSelectedTheDragPreviewsAndKeepsTheDefaults) {
    // The select tool takes no opacity default, so with an empty selection the drag has nothing to
    // write and begin fails.
    StyleWindow window({rectangle("a", 0, 0, 10, 10)}, ToolID::select);
    StyleOpacityGesture gesture(*window.session, *window.store, window.defaults);
    EXPECT_FALSE(gesture.begin());
    gesture.update(percent(10));
    gesture.end();
    // Cancel reports true even when no drag is running.
    EXPECT_TRUE(gesture.cancel());
    EXPECT_EQ(window.defaults.drawingDefaults(), DrawingDefaults::standard());

    window.session->selectTool(ToolID::rectangle);
    ASSERT_TRUE(gesture.begin());
    gesture.update(percent(40));
    // The new value is visible in the defaults during the drag, before end; cancel depends on the
    // baseline saved at begin to restore it.
    EXPECT_EQ(window.defaults.drawingDefaults().opacity, percent(40));
    EXPECT_TRUE(gesture.cancel());
    EXPECT_EQ(window.defaults.drawingDefaults().opacity, Opacity::defaults());

    ASSERT_TRUE(gesture.begin());
    gesture.update(percent(40));
    gesture.end();
    EXPECT_EQ(window.defaults.drawingDefaults().opacity, percent(40));
    // End drops the baseline, so a later cancel has nothing old to return to.
    EXPECT_FALSE(window.defaults.previewBaseline().has_value());
    EXPECT_EQ(window.undoCount(), 0);
    // Styling the defaults never touches the scene, so the store keeps its initial revision.
    EXPECT_EQ(window.store->committedRevision(), StoreRevision{});
}

TEST(StyleOpacityGesture, AStoreRefusalIsLoggedAndLeavesNoDrag) {
    StyleWindow window({rectangle("a", 0, 0, 10, 10)});
    window.session->select(ids({"a"}));
    // Occupies the store with another gesture, which makes it refuse the one that the opacity drag
    // tries to open.
    ASSERT_TRUE(window.store->beginGesture(GestureID{99}, "Move", {GestureTarget::existing(id("a"))}));
    const auto sink = std::make_shared<Log::TestSink>();
    // The sink has to be installed before begin, or the record would go elsewhere.
    const Log::ScopedSink guard(sink);
    StyleOpacityGesture gesture(*window.session, *window.store, window.defaults);
    EXPECT_FALSE(gesture.begin());
    EXPECT_FALSE(gesture.isActive());
    const std::vector<Log::Record> records = sink->records("com.vantiro.mac.editor", "style");
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].message, "style command failed id=style.opacity targets=1 category=transaction");
}

} // namespace

} // namespace vantiro
