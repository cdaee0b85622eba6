/*
 * Runs posted tasks one at a time on the queue's own thread: post appends under the mutex and
 * wakes drain, which takes from the front until the destructor has set stopping_ and the deque is
 * empty.
 */
#include "Platform/Concurrency/SerialQueue.hpp"

namespace vantiro {

SerialQueue::~SerialQueue() {
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    if (thread_.joinable())
        thread_.join();
}

void SerialQueue::post(std::function<void()> task) {
    {
        const std::lock_guard lock(mutex_);
        queue_.push_back(std::move(task));
    }
    wake_.notify_one();
}

std::function<void(std::function<void()>)> SerialQueue::poster(std::shared_ptr<SerialQueue> queue) {
    return [queue = std::move(queue)](std::function<void()> task) { queue->post(std::move(task)); };
}

void SerialQueue::drain() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        if (queue_.empty())
            return;
        std::function<void()> task = std::move(queue_.front());
        queue_.pop_front();
        // Unlocked while the task runs, so that a task can itself call post without deadlock.
        lock.unlock();
        task();
        lock.lock();
    }
}

} // namespace vantiro
