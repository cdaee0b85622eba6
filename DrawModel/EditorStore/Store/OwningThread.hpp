// The thread a store belongs to: the one that created it. Every operation checks that it runs there; a
// debug build stops on a call from another thread, a release build lets it through unchecked.
#pragma once

#include <cassert>
#include <thread>

namespace vantiro {

class OwningThread {
public:
    OwningThread() : owner_(std::this_thread::get_id()) {}

    bool isCurrent() const { return std::this_thread::get_id() == owner_; }
    void check() const {
        assert(isCurrent() && "the store is used from another thread than the one that made it");
    }

private:
    std::thread::id owner_;
};

} // namespace vantiro
