// The store's table of observers: functions that hear every event of the store, synchronously, on the
// store's thread. A delivery goes to the observers registered when it began; one that registers or
// unregisters while it runs (itself included) neither disturbs nor loses the rest of that delivery.
#pragma once

#include "DrawModel/EditorStore/Store/EditorStoreEvent.hpp"
#include "DrawModel/EditorStore/Store/StoreRevision.hpp"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace vantiro {

using EditorStoreObserver = std::function<void(const EditorStoreEvent&)>;

class EditorStoreObservers {
public:
    // Identifiers run 1, 2, 3, ... and are never reused.
    EditorStoreObserverID add(EditorStoreObserver observer);
    // An identifier not in the table is ignored.
    void remove(EditorStoreObserverID id);

    // Each event in order to every observer registered now, in ascending order of their identifiers.
    void deliver(const std::vector<EditorStoreEvent>& events) const;

    std::size_t count() const { return observers_.size(); }

private:
    // The last identifier handed out; 0 before the first.
    std::uint64_t lastRawValue_ = 0;
    // Shared so that a delivery keeps an observer alive while it removes itself.
    std::map<EditorStoreObserverID, std::shared_ptr<const EditorStoreObserver>> observers_;
};

} // namespace vantiro
