// What commands run against: the window's session, the document's store, the viewport state, the drawing
// defaults and the export entry. Built by whoever runs commands; it refers to these objects and owns
// none of them. Its derived answers are computed afresh on every call (menus ask just before they show).
#pragma once

#include "DrawEditor/Actions/SelectionEditActions.hpp"
#include "DrawEditor/Defaults/DrawingDefaultsAccess.hpp"
#include "DrawEditor/Export/CanvasExportActions.hpp"
#include "DrawEditor/Session/EditorSession.hpp"
#include "DrawEditor/Style/StyleCommandActions.hpp"
#include "DrawEditor/Viewport/CanvasViewportState.hpp"
#include "DrawModel/EditorStore/Store/EditorStore.hpp"

namespace vantiro {

struct EditorCommandContext {
    EditorSession& session;
    EditorStore& store;
    CanvasViewportState& viewportState;
    DrawingDefaultsAccess& defaults;
    CanvasExportActions& exportActions;

    bool isTextEditing() const { return session.textEditingSession() != nullptr; }
    bool hasGesturePreview() const { return store.gesturePreview().has_value(); }
    bool isIdle() const { return !isTextEditing() && !hasGesturePreview(); }
    // Stops at the first element that is not marked deleted.
    bool hasVisibleElements() const;
    SelectionEditActions selectionEditActions() const { return SelectionEditActions(session, store); }
    // Over the process-wide text layout engine, which lives as long as the program.
    StyleCommandActions styleCommandActions() const {
        return StyleCommandActions{session, store, defaults, *TextLayoutEngineProducer::shared()};
    }
};

} // namespace vantiro
