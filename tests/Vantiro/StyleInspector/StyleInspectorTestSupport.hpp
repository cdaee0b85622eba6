// One window's inspector over a real document: the two-rectangle fixture ("r1", "r2") in its store, the
// session, in-memory drawing defaults, the opacity gesture, the style command actions and the interaction
// bound to them as the window binds it.
#pragma once

#include "DrawEditor/Defaults/DrawingDefaultsAccess.hpp"
#include "DrawEditor/Session/EditorSession.hpp"
#include "DrawEditor/Style/StyleCommandActions.hpp"
#include "DrawEditor/Style/StyleOpacityGesture.hpp"
#include "Vantiro/Document/VantiroDocument.hpp"
#include "Vantiro/StyleInspector/StyleInspectorInteraction.hpp"

#include <memory>
#include <string>

namespace vantiro {

namespace StyleInspectorTest {

struct StyleInspectorWindow {
    explicit StyleInspectorWindow(ToolID tool = ToolID::select);

    StyleCommandActions actions();
    StyleInspectorProjection projection() { return actions().projection(); }
    void select(std::initializer_list<const char*> identifiers);
    const Element& element(const std::string& identifier) const;
    std::string undoLabel() const;
    int undoCount() const;

    std::unique_ptr<VantiroDocument> document;
    std::shared_ptr<EditorStore> store;
    EditorSession session;
    DrawingDefaultsStore defaults;
    std::shared_ptr<StyleOpacityGesture> gesture;
    std::shared_ptr<StyleInspectorInteraction> interaction;
};

Opacity percent(double value);

} // namespace StyleInspectorTest

} // namespace vantiro
