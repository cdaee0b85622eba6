// The window's store as a Qt signal: the one registration of the editor with the store's observer table,
// re-sent as `storeEvent` at once, event by event, in the store's order. Everything in the editor that
// follows the store connects here. Main thread only, like the store.
#pragma once

#include "DrawModel/EditorStore/Store/EditorStoreEvent.hpp"
#include "DrawModel/EditorStore/Store/StoreRevision.hpp"

#include <QObject>

#include <memory>

namespace vantiro {

class EditorStore;

class EditorStoreNotifier : public QObject {
    Q_OBJECT

public:
    // Registers with the store until destruction.
    explicit EditorStoreNotifier(std::shared_ptr<EditorStore> store, QObject* parent = nullptr);
    ~EditorStoreNotifier() override;
    EditorStoreNotifier(const EditorStoreNotifier&) = delete;
    EditorStoreNotifier& operator=(const EditorStoreNotifier&) = delete;

    const std::shared_ptr<EditorStore>& store() const { return store_; }

signals:
    // Each event of a delivery is its own emission, so a connection made while one runs hears the next.
    void storeEvent(const vantiro::EditorStoreEvent& event);

private:
    const std::shared_ptr<EditorStore> store_;
    EditorStoreObserverID observerID_;
};

} // namespace vantiro
