/*
 * Runs queued functions one at a time on a single thread, with one mutex guarding the queue and
 * the stop flag.
 */
#include "Vantiro/Export/ExportBackgroundWorker.hpp"

namespace vantiro {

ExportBackgroundWorker::~ExportBackgroundWorker() {
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    if (thread_.joinable())
        thread_.join();
}

void ExportBackgroundWorker::start(std::function<void()> work) {
    const std::lock_guard lock(mutex_);
    queue_.push_back(std::move(work));
    if (!thread_.joinable())
        thread_ = std::thread([this] { drain(); });
    wake_.notify_one();
}

void ExportBackgroundWorker::drain() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        // An empty queue ends the wait only when stopping, so this exit is reached after the last
        // work.
        if (queue_.empty())
            return;
        std::function<void()> work = std::move(queue_.front());
        queue_.pop_front();
        // Unlocked during the work, so that start() need not wait for it.
        lock.unlock();
        work();
        lock.lock();
    }
}

} // namespace vantiro
