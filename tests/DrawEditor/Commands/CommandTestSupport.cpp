/*
 * Builds the editor that the command tests drive: a store over the given elements, a session that
 * starts on the select tool, and a viewport at zoom 2. The read helpers go back to the store on
 * each call, so they see what a command has just committed.
 */
#include "tests/DrawEditor/Commands/CommandTestSupport.hpp"

#include "DrawRendering/Fonts/RenderingResourceBundle.hpp"

#include <cstdlib>
#include <stdexcept>
#include <string>

namespace vantiro {

namespace EditorTest {

namespace {
// Before any test runs: the text paste lays text out in the bundled fonts of the source tree.
const bool commandBundleFromSource = [] {
    // The last argument 0 keeps a value already set in the environment, so a run can name another
    // bundle.
    setenv(std::string(RenderingResourceBundle::environmentVariable).c_str(), VANTIRO_RENDERING_BUNDLE_SOURCE,
           0);
    return true;
}();
} // namespace

GridIntervalSource fixedGridInterval(std::optional<double> interval) {
    return [interval](std::optional<double> gridSize, double) -> std::optional<double> {
        // No interval means no result, even when a grid size is given. Otherwise the grid size
        // wins and the interval is only the fallback.
        if (!interval)
            return std::nullopt;
        return gridSize.value_or(*interval);
    };
}

EditorWindow::EditorWindow(const std::vector<Element>& elements, bool gridSnapping, bool measured)
    : store(storeOf(elements)),
      session(std::make_shared<EditorSession>(store, ToolID::select, false, gridSnapping)),
      viewportState(std::make_shared<CanvasViewportState>(viewport(0, 0, 2.0))) {
    // Publication runs inline, so no event loop is needed, and it is set before the first metrics
    // go in.
    viewportState->setScheduleMetricsPublication([](std::function<void()> action) { action(); });
    if (measured)
        viewportState->updateMetrics(metrics(0, 0, 800, 600));
}

const Element& EditorWindow::element(const std::string& identifier) const {
    for (const Element& element : store->snapshot().elements)
        if (element.id() == id(identifier))
            return element;
    throw std::logic_error("no element " + identifier);
}

std::vector<std::string> EditorWindow::order() const {
    std::vector<std::string> ids;
    for (const Element& element : store->snapshot().elements)
        ids.push_back(element.id().rawValue());
    return ids;
}

std::string EditorWindow::undoLabel() const {
    const std::optional<HistoryEntrySummary> undo = store->historyState().undo;
    return undo ? undo->label : std::string();
}

} // namespace EditorTest

} // namespace vantiro
