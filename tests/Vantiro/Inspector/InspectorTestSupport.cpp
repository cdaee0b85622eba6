#include "tests/Vantiro/Inspector/InspectorTestSupport.hpp"

#include "tests/Vantiro/VantiroTestSupport.hpp"

#include <stdexcept>

namespace vantiro {

namespace InspectorTest {

// The gesture and the actions are built from the session, store and defaults, so those members
// must be initialised before them.
InspectorWindow::InspectorWindow(ToolID tool)
    : document(VantiroTest::twoRectangles()), store(document->store()), session(store, tool, false, false),
      gesture(std::make_shared<StyleOpacityGesture>(session, *store, defaults)),
      interaction(StyleInspectorInteraction::bound(actions(), gesture)) {}

StyleCommandActions InspectorWindow::actions() {
    return StyleCommandActions{session, *store, defaults, *TextLayoutEngineProducer::shared()};
}

void InspectorWindow::select(std::initializer_list<const char*> identifiers) {
    EditorSelection::IDs ids;
    for (const char* identifier : identifiers)
        ids.insert(*ElementID::fromRawValue(identifier));
    session.select(std::move(ids));
}

const Element& InspectorWindow::element(const std::string& identifier) const {
    for (const Element& element : store->snapshot().elements)
        if (element.id().rawValue() == identifier)
            return element;
    // An unknown identifier is a mistake in the test, so it throws rather than returning a
    // placeholder.
    throw std::logic_error("no element " + identifier);
}

std::string InspectorWindow::undoLabel() const {
    const std::optional<HistoryEntrySummary> undo = store->historyState().undo;
    return undo ? undo->label : std::string();
}

int InspectorWindow::undoCount() const {
    return static_cast<int>(store->historyState().undoCount);
}

// The value must be one that both make() calls accept, as their results are dereferenced directly.
Opacity percent(double value) {
    return *Opacity::make(*Scalar::make(value));
}

} // namespace InspectorTest

} // namespace vantiro
