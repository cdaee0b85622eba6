/*
 * Builds one window's set of style objects over the two-rectangle document and gives the tests
 * short ways to select, look up elements and read the undo history.
 */
#include "tests/Vantiro/StyleInspector/StyleInspectorTestSupport.hpp"

#include "tests/Vantiro/VantiroTestSupport.hpp"

#include <stdexcept>

namespace vantiro {

namespace StyleInspectorTest {

// Members are built in the order they are declared, and each uses earlier ones: the store comes
// from the document, and actions() already needs session, store and defaults when the interaction
// is bound.
StyleInspectorWindow::StyleInspectorWindow(ToolID tool)
    : document(VantiroTest::twoRectangles()), store(document->store()), session(store, tool, false, false),
      gesture(std::make_shared<StyleOpacityGesture>(session, *store, defaults)),
      interaction(StyleInspectorInteraction::bound(actions(), gesture)) {}

StyleCommandActions StyleInspectorWindow::actions() {
    return StyleCommandActions{session, *store, defaults, *TextLayoutEngineProducer::shared()};
}

void StyleInspectorWindow::select(std::initializer_list<const char*> identifiers) {
    EditorSelection::IDs ids;
    // Identifiers must be valid element IDs, as the optional is dereferenced unchecked.
    for (const char* identifier : identifiers)
        ids.insert(*ElementID::fromRawValue(identifier));
    session.select(std::move(ids));
}

const Element& StyleInspectorWindow::element(const std::string& identifier) const {
    for (const Element& element : store->snapshot().elements)
        if (element.id().rawValue() == identifier)
            return element;
    // Throwing makes a mistyped identifier fail the test at once, as a reference cannot stand for
    // "not found".
    throw std::logic_error("no element " + identifier);
}

// Empty when there is nothing to undo.
std::string StyleInspectorWindow::undoLabel() const {
    const std::optional<HistoryEntrySummary> undo = store->historyState().undo;
    return undo ? undo->label : std::string();
}

int StyleInspectorWindow::undoCount() const {
    return static_cast<int>(store->historyState().undoCount);
}

Opacity percent(double value) {
    return *Opacity::make(*Scalar::make(value));
}

} // namespace StyleInspectorTest

} // namespace vantiro
