// The test behind copy-on-write in the scene's shared storage: may this holder write in place?
#pragma once

#include <atomic>
#include <memory>

namespace vantiro {

namespace detail {

namespace SharedStorage {

// A use count of one means no other holder has the storage, and none can gain it without going through
// this one. The fence orders this holder's writes after whatever the last other holder did before it
// let go.
template <class T> bool ownedAlone(const std::shared_ptr<T>& storage) {
    if (storage.use_count() != 1)
        return false;
    std::atomic_thread_fence(std::memory_order_acquire);
    return true;
}

} // namespace SharedStorage

} // namespace detail

} // namespace vantiro
