// The editing state of one document window: the active tool, the selection, the tool lock, the grid and
// inspector switches, the keyboard focus, the running text edit and the temporary hand (space held). It
// holds the window's store so that a selection change can consult the committed scene, and the store's
// one notifier, which the editor's objects follow the store through. Every change is published once, and
// not at all when nothing changed: willChange first, then the property's own signal with the new value,
// which is already stored when the signal runs.
#pragma once

#include "DrawEditor/Selection/EditorSelection.hpp"
#include "DrawEditor/Selection/MultiSelectionFrameBasis.hpp"
#include "DrawEditor/Session/EditorFocus.hpp"
#include "DrawEditor/Session/TextEditingSessionBase.hpp"
#include "DrawEditor/Session/ToolID.hpp"
#include "DrawEditor/Store/EditorStoreNotifier.hpp"
#include "DrawModel/EditorStore/Store/EditorStore.hpp"

#include <QObject>

#include <memory>
#include <optional>

namespace vantiro {

class EditorSession : public QObject {
    Q_OBJECT

public:
    EditorSession(std::shared_ptr<EditorStore> store, ToolID activeTool, bool isToolLocked,
                  bool isGridSnappingEnabled);

    ToolID activeTool() const { return activeTool_; }
    const EditorSelection& selection() const { return selection_; }
    bool isToolLocked() const { return isToolLocked_; }
    EditorFocus focus() const { return focus_; }
    bool isGridVisible() const { return isGridVisible_; }
    bool isGridSnappingEnabled() const { return isGridSnappingEnabled_; }
    bool isInspectorVisible() const { return isInspectorVisible_; }
    const std::shared_ptr<TextEditingSessionBase>& textEditingSession() const { return textEditingSession_; }
    EditorStore& store() const { return *store_; }
    // Registered with the store since the session was made.
    const EditorStoreNotifier& storeNotifier() const { return storeNotifier_; }

    const EditorSelection::IDs& selectedIDs() const { return selection_.ids(); }
    const std::optional<GroupID>& focusedGroup() const { return selection_.focusedGroup(); }
    const std::optional<MultiSelectionFrameBasis>& selectionFrameBasis() const {
        return selection_.frameBasis();
    }
    bool isSelected(const ElementID& id) const { return selection_.ids().contains(id); }
    bool isTemporaryHandActive() const { return temporaryHandRestoreTool_.has_value(); }
    std::optional<ElementID> editingTextElementID() const;

    // While the temporary hand is active only the tool to return to changes; otherwise the active tool.
    void selectTool(ToolID tool);
    // Space down: remember the active tool and show the hand. A second call while active does nothing.
    void beginTemporaryHand();
    // Space up: return to the remembered tool.
    void endTemporaryHand();
    // After a drawing tool created something: back to select, unless the tool is locked.
    void revertToolAfterCreation();

    // The set with its frame basis (kept for the same set) and the focused group of the committed scene;
    // published only when that differs from the current selection.
    void select(EditorSelection::IDs ids);
    void selectAll();
    void clearSelection();
    // The current basis when it covers exactly these identifiers, so rotation baselines survive a
    // reselection of the same set; else a new one over the committed scene (none below two elements).
    std::optional<MultiSelectionFrameBasis> frameBasis(const EditorSelection::IDs& ids) const;

    void toggleToolLock();
    void toggleGridVisibility();
    void toggleGridSnapping();
    void toggleInspector();
    void setToolLocked(bool locked);
    void setGridVisible(bool visible);
    void setGridSnappingEnabled(bool enabled);
    void setInspectorVisible(bool visible);

    // The plain writes of the command registry's and the application's bindings: always published, even
    // when the value does not change; the active tool is written as it is, temporary hand or not.
    void assignActiveTool(ToolID tool);
    void assignToolLocked(bool locked);
    void assignGridSnappingEnabled(bool enabled);
    void assignInspectorVisible(bool visible);

    // Not published.
    void setFocus(EditorFocus focus);

    // False, changing nothing, while another edit runs.
    bool beginTextEditing(std::shared_ptr<TextEditingSessionBase> session);
    void endTextEditing();

signals:
    void willChange();
    void activeToolChanged(vantiro::ToolID tool);
    void selectionChanged(const vantiro::EditorSelection& selection);
    void toolLockedChanged(bool locked);
    void gridVisibleChanged(bool visible);
    void gridSnappingEnabledChanged(bool enabled);
    void inspectorVisibleChanged(bool visible);
    void textEditingSessionChanged();

private:
    // Main-thread state: every change comes from the thread the session lives on.
    void checkThread() const;
    void publishGridVisible(bool visible);

    ToolID activeTool_;
    EditorSelection selection_;
    bool isToolLocked_;
    EditorFocus focus_ = EditorFocus::inactive;
    bool isGridVisible_ = true;
    bool isGridSnappingEnabled_;
    bool isInspectorVisible_ = true;
    std::shared_ptr<TextEditingSessionBase> textEditingSession_;
    std::optional<ToolID> temporaryHandRestoreTool_;
    const std::shared_ptr<EditorStore> store_;
    EditorStoreNotifier storeNotifier_;
};

} // namespace vantiro
