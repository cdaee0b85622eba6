/*
 * Plays pointer input into a selection gesture session over a real store and records what the
 * session reports. A press gathers the current scene, the handle layout and the grid context;
 * drags and releases pass just a point and modifiers, so a press has to come first. Results are
 * read back from the store's committed elements and its undo history.
 */
#include "tests/DrawEditor/SelectTool/SelectToolTestSupport.hpp"

#include "tests/DrawEditor/EditorTestSupport.hpp"

#include <stdexcept>

namespace vantiro {

namespace EditorTest {

// The session's callbacks capture this and append to the two lists, so the lists are declared
// before the gesture and the harness cannot be copied. Without transforms, the session gets
// neither sink nor providers.
SelectToolHarness::SelectToolHarness(const std::vector<Element>& elements, bool snapping, bool withTransforms)
    : store(storeOf(elements)), sink(std::make_shared<RecordingGestureSink>(store)),
      session(store, ToolID::select, false, snapping), transform(viewport(0, 0, 1), metrics(0, 0, 800, 600)),
      snapping(snapping),
      gesture(
          session, SceneHitTester{}, GestureThreshold::standard(),
          withTransforms
              ? std::optional<SelectionTransformSupport>(SelectionTransformSupport{sink, store->providers()})
              : std::nullopt,
          {}, [this](const std::optional<MarqueeSelection>& marquee) { marquees.push_back(marquee); },
          [this](const std::optional<ActiveTransformAffordance>& affordance) {
              affordances.push_back(affordance);
          }) {}

bool SelectToolHarness::press(double x, double y, GestureModifiers modifiers) {
    const SceneSnapshot snapshot = store->snapshot();
    // Built from the selection as it stands before this press, so an element that this press
    // selects offers no handles until the next one.
    const std::optional<SelectionHandleLayout> layout =
        SelectionHandleLayout::make(session.selection(), snapshot, store->gesturePreview(), transform);
    return gesture.press(
        point(x, y), modifiers, 0.0, transform, snapshot, layout,
        GridSnapContext::make(snapping, snapshot.settings.gridSize, transform.viewport().zoom()));
}

void SelectToolHarness::drag(double x, double y, GestureModifiers modifiers) {
    gesture.drag(point(x, y), modifiers);
}

void SelectToolHarness::release(double x, double y, GestureModifiers modifiers) {
    gesture.release(point(x, y), modifiers);
}

void SelectToolHarness::dragFromTo(double fromX, double fromY, double toX, double toY,
                                   GestureModifiers modifiers) {
    press(fromX, fromY, modifiers);
    drag(toX, toY, modifiers);
    release(toX, toY, modifiers);
}

void SelectToolHarness::select(std::initializer_list<const char*> raws) {
    session.select(ids(raws));
}

// Reads the committed scene, not the preview of a running drag. An unknown id throws, which ends
// the test as a failure.
Element SelectToolHarness::committed(const std::string& identifier) const {
    for (const Element& element : store->snapshot().elements)
        if (element.id() == id(identifier))
            return element;
    throw std::logic_error("no committed element " + identifier);
}

std::optional<std::string> SelectToolHarness::undoLabel() const {
    const HistoryState state = store->historyState();
    if (!state.undo)
        return std::nullopt;
    return state.undo->label;
}

std::int64_t SelectToolHarness::undoCount() const {
    return store->historyState().undoCount;
}

} // namespace EditorTest

} // namespace vantiro
