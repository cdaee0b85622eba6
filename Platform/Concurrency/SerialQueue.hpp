// Work that must leave the main thread without waiting for it (an export, a paste's decoding): tasks run
// one after the other, in the order posted, on one thread the executor started for the queue. The heavy
// steps inside a task still spread over the executor's rounds. Tasks still queued when the queue goes are
// run first, so a started export always finishes writing its file.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace vantiro {

class Executor;

class SerialQueue {
public:
    SerialQueue(const SerialQueue&) = delete;
    SerialQueue& operator=(const SerialQueue&) = delete;
    ~SerialQueue();

    void post(std::function<void()> task);

    // The queue as a callback that posts to it, keeping the queue alive as long as the callback.
    static std::function<void(std::function<void()>)> poster(std::shared_ptr<SerialQueue> queue);

private:
    friend class Executor;
    SerialQueue() = default;
    void drain();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> queue_;
    bool stopping_ = false;
    std::thread thread_;
};

} // namespace vantiro
