// The document's copy of the store's committed scene, with the durable revision it was taken at, kept
// under a lock so that saving reads it from any thread without touching the store. It follows committed
// changes only, never a gesture's previews, so a save during a drag writes the scene from before the drag.
#pragma once

#include "DrawModel/EditorStore/Store/StoreRevision.hpp"
#include "DrawModel/Scene/SceneSnapshot.hpp"

#include <mutex>

namespace vantiro {

class CommittedSnapshotMirror {
public:
    struct Entry {
        SceneSnapshot snapshot;
        StoreRevision durableRevision;
    };

    explicit CommittedSnapshotMirror(Entry entry) : entry_(std::move(entry)) {}
    CommittedSnapshotMirror(const CommittedSnapshotMirror&) = delete;
    CommittedSnapshotMirror& operator=(const CommittedSnapshotMirror&) = delete;

    // Snapshots share their storage: the lock is held for a copy of pointers.
    Entry read() const {
        const std::lock_guard guard(lock_);
        return entry_;
    }
    void replace(Entry entry) {
        {
            const std::lock_guard guard(lock_);
            std::swap(entry_, entry);
        }
        // The previous snapshot is let go here, outside the lock.
    }

private:
    mutable std::mutex lock_;
    Entry entry_;
};

} // namespace vantiro
