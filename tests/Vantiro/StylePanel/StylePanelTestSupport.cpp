/*
 * Sets up an editing session on the two-rectangle document for style panel tests, with the gesture
 * and interaction bound to the same store. Tests select elements by identifier, act, then read the
 * elements and the undo history back from that store.
 */
#include "tests/Vantiro/StylePanel/StylePanelTestSupport.hpp"

#include "tests/Vantiro/VantiroTestSupport.hpp"

#include <stdexcept>

namespace vantiro {

namespace StylePanelTest {

// Each initializer uses members set before it, so the class has to declare them in this order.
StylePanelWindow::StylePanelWindow(ToolID tool)
    : document(VantiroTest::twoRectangles()), store(document->store()), session(store, tool, false, false),
      gesture(std::make_shared<StyleOpacityGesture>(session, *store, defaults)),
      interaction(StylePanelInteraction::bound(actions(), gesture)) {}

StyleCommandActions StylePanelWindow::actions() {
    return StyleCommandActions{session, *store, defaults, *TextLayoutEngineProducer::shared()};
}

void StylePanelWindow::select(std::initializer_list<const char*> identifiers) {
    EditorSelection::IDs ids;
    // Identifiers must be ones fromRawValue accepts, as the result is dereferenced unchecked.
    for (const char* identifier : identifiers)
        ids.insert(*ElementID::fromRawValue(identifier));
    session.select(std::move(ids));
}

const Element& StylePanelWindow::element(const std::string& identifier) const {
    for (const Element& element : store->snapshot().elements)
        if (element.id().rawValue() == identifier)
            return element;
    throw std::logic_error("no element " + identifier);
}

std::string StylePanelWindow::undoLabel() const {
    const std::optional<HistoryEntrySummary> undo = store->historyState().undo;
    // An empty label means there is nothing to undo.
    return undo ? undo->label : std::string();
}

int StylePanelWindow::undoCount() const {
    return static_cast<int>(store->historyState().undoCount);
}

Opacity percent(double value) {
    return *Opacity::make(*Scalar::make(value));
}

} // namespace StylePanelTest

} // namespace vantiro
