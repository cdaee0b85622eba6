/*
 * Keeps observers in a map ordered by a rising number and delivers events from a copied list of
 * them.
 */
#include "DrawModel/EditorStore/Store/EditorStoreObservers.hpp"

#include <utility>

namespace vantiro {

EditorStoreObserverID EditorStoreObservers::add(EditorStoreObserver observer) {
    // Two to the 64 registrations cannot happen in one document's life; the counter is not checked.
    ++lastRawValue_;
    const EditorStoreObserverID id{lastRawValue_};
    observers_.emplace(id, std::make_shared<const EditorStoreObserver>(std::move(observer)));
    return id;
}

void EditorStoreObservers::remove(EditorStoreObserverID id) {
    observers_.erase(id);
}

void EditorStoreObservers::deliver(const std::vector<EditorStoreEvent>& events) const {
    if (events.empty() || observers_.empty())
        return;
    // Copying the pointers lets recipients add or remove observers without upsetting the loop; one
    // removed midway still hears the remaining events.
    std::vector<std::shared_ptr<const EditorStoreObserver>> recipients;
    recipients.reserve(observers_.size());
    for (const auto& entry : observers_)
        recipients.push_back(entry.second);
    // Every recipient is offered one event before the next begins. Empty functions are skipped,
    // since calling one would throw.
    for (const EditorStoreEvent& event : events)
        for (const auto& recipient : recipients)
            if (*recipient)
                (*recipient)(event);
}

} // namespace vantiro
