/*
 * Runs gestures against a real store while writing down what the session asks of it. The harness
 * turns view points into session calls: a press builds the provider for a tool, and moves and
 * releases feed the same session. The session talks to the recording sink, which notes each call
 * and then either answers with the chosen error or forwards it to the store. Results come back
 * through the harness's two callback lists and the store's own snapshot.
 */
#include "tests/DrawEditor/Gestures/GestureTestSupport.hpp"

#include "DrawEditor/DraftProviders/DrawingProviderFactory.hpp"
#include "DrawModel/Relationships/Arrows/ArrowBindingGeometry.hpp"
#include "tests/DrawEditor/EditorTestSupport.hpp"

namespace vantiro {

namespace EditorTest {

std::expected<void, GestureOperationError>
RecordingGestureSink::begin(GestureID id, const std::string& label,
                            const std::vector<GestureTarget>& targets) {
    // The call is noted before the refusal is checked, so a refused call appears in the list
    // although the store never sees it.
    calls.push_back("begin " + std::to_string(id.rawValue) + " " + label);
    if (refused == "begin")
        return std::unexpected(refusal);
    return inner_.begin(id, label, targets);
}

std::expected<void, GestureOperationError> RecordingGestureSink::update(GestureID id,
                                                                        std::vector<ElementState> states) {
    calls.push_back("update " + std::to_string(id.rawValue));
    if (refused == "update")
        return std::unexpected(refusal);
    return inner_.update(id, std::move(states));
}

std::expected<std::optional<HistoryTransactionID>, GestureOperationError>
RecordingGestureSink::commit(GestureID id, std::vector<ElementState> states) {
    calls.push_back("commit " + std::to_string(id.rawValue));
    if (refused == "commit")
        return std::unexpected(refusal);
    // A successful commit may carry no transaction identifier; that answer passes through
    // unchanged.
    return inner_.commit(id, std::move(states));
}

std::expected<void, GestureOperationError> RecordingGestureSink::cancel(GestureID id) {
    calls.push_back("cancel " + std::to_string(id.rawValue));
    if (refused == "cancel")
        return std::unexpected(refusal);
    return inner_.cancel(id);
}

// The callbacks hold this harness's address, which is why it cannot be copied. The session is
// declared last, so it is built after the sink and the lists it uses and destroyed before them.
GestureHarness::GestureHarness(const std::vector<Element>& elements, double zoom, bool snapping)
    : store(storeOf(elements)), sink(std::make_shared<RecordingGestureSink>(store)),
      transform(viewport(0, 0, zoom), metrics(0, 0, 800, 600)), snapping(snapping),
      initialCount(elements.size()),
      session(
          sink, GestureThreshold::standard(),
          [this](const std::vector<ElementState>& states) { finalized.push_back(states); },
          [this](const std::optional<ArrowTargetState>& state) { targetsHeard.push_back(state); }) {}

// The zoom is read from the current transform, so a test that replaces the transform changes the
// lattice of its next press.
GridSnapContext GestureHarness::snapContext() const {
    return GridSnapContext::make(snapping, store->snapshot().settings.gridSize, transform.viewport().zoom());
}

void GestureHarness::press(ToolID tool, double x, double y, GestureModifiers modifiers, double seconds) {
    // The snap context is fixed here for the provider's lifetime; changing the harness's snapping
    // during a drag has no effect on that drag.
    session.begin(makeDrawingProvider(tool, snapContext(), transform, *store, defaults), point(x, y),
                  transform, modifiers, seconds);
}

void GestureHarness::move(double x, double y, GestureModifiers modifiers, double seconds) {
    session.drag(point(x, y), transform, modifiers, seconds);
}

void GestureHarness::release(double x, double y, GestureModifiers modifiers, double seconds) {
    session.end(point(x, y), transform, modifiers, seconds);
}

// Skips as many elements as there were at the start, so it holds only while those are all still
// present and new ones come after them.
std::vector<Element> GestureHarness::added() const {
    const std::vector<Element> all = store->snapshot().elements.toVector();
    return std::vector<Element>(all.begin() + static_cast<std::ptrdiff_t>(initialCount), all.end());
}

Element ellipseShape(const std::string& identifier, double x, double y, double width, double height) {
    return rectangle(identifier, x, y, width, height).withKind(ElementKind::ellipse());
}

// Both lookups are dereferenced unchecked, so the element must be a line or arrow with two
// locatable ends.
std::vector<Point> linearEnds(const Element& element) {
    return {*ArrowBindingGeometry::endpointLocation(LinearEndpoint::start, element),
            *ArrowBindingGeometry::endpointLocation(LinearEndpoint::end, element)};
}

} // namespace EditorTest

} // namespace vantiro
