// Connects a document's history to its window's undo manager, which the Edit menu's Undo and Redo act on.
// Attaching is refused, leaving the window without undo, when the store already holds history the manager
// could not name; attaching the same store and manager again changes nothing. Main thread only.
#pragma once

#include "DrawEditor/Store/EditorStoreNotifier.hpp"
#include "DrawEditor/Undo/EditorUndoManagerAdapter.hpp"
#include "DrawEditor/Undo/UndoManager.hpp"

#include <memory>

namespace vantiro {

class DocumentUndoCoordinator {
public:
    DocumentUndoCoordinator() = default;
    ~DocumentUndoCoordinator() { detach(); }

    DocumentUndoCoordinator(const DocumentUndoCoordinator&) = delete;
    DocumentUndoCoordinator& operator=(const DocumentUndoCoordinator&) = delete;

    // Over the notifier's store. Without a manager: detached.
    void attach(const EditorStoreNotifier& notifier, const std::shared_ptr<UndoManager>& undoManager);
    void detach();

    bool isAttached() const { return adapter_ != nullptr; }
    const std::shared_ptr<EditorUndoManagerAdapter>& adapter() const { return adapter_; }

private:
    std::shared_ptr<EditorUndoManagerAdapter> adapter_;
    const EditorStore* attachedStore_ = nullptr;
    std::weak_ptr<UndoManager> attachedManager_;
};

} // namespace vantiro
