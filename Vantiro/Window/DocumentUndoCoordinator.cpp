#include "Vantiro/Window/DocumentUndoCoordinator.hpp"

#include "Vantiro/Document/MainThread.hpp"

namespace vantiro {

void DocumentUndoCoordinator::attach(const EditorStoreNotifier& notifier,
                                     const std::shared_ptr<UndoManager>& undoManager) {
    MainThread::require("DocumentUndoCoordinator::attach");
    if (!undoManager) {
        detach();
        return;
    }
    if (adapter_ && attachedStore_ == notifier.store().get() && attachedManager_.lock() == undoManager)
        return;
    detach();
    auto attached = EditorUndoManagerAdapter::attach(notifier, undoManager);
    // Refused while the store has history: the window goes without undo, as nothing could name those steps.
    if (!attached)
        return;
    adapter_ = std::move(*attached);
    attachedStore_ = notifier.store().get();
    attachedManager_ = undoManager;
}

void DocumentUndoCoordinator::detach() {
    if (adapter_)
        adapter_->detach();
    adapter_.reset();
    attachedStore_ = nullptr;
    attachedManager_.reset();
}

} // namespace vantiro
