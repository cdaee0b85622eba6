#include "DrawEditor/Store/EditorStoreNotifier.hpp"

#include "DrawModel/EditorStore/Store/EditorStore.hpp"

#include <QPointer>

#include <utility>

namespace vantiro {

EditorStoreNotifier::EditorStoreNotifier(std::shared_ptr<EditorStore> store, QObject* parent)
    : QObject(parent), store_(std::move(store)) {
    // The store finishes a delivery from its own copy of the table: a listener that destroys the notifier
    // mid-delivery must leave the rest of it with nobody to call.
    observerID_ =
        store_->addObserver([notifier = QPointer<EditorStoreNotifier>(this)](const EditorStoreEvent& event) {
            if (notifier)
                emit notifier->storeEvent(event);
        });
}

EditorStoreNotifier::~EditorStoreNotifier() {
    store_->removeObserver(observerID_);
}

} // namespace vantiro
