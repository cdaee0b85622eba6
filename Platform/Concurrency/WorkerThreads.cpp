/*
 * Spreads indexed tasks over the calling thread and waiting workers, one round at a time. run
 * publishes the task and count under mutex_, advances round_ to wake the workers, then claims
 * indices beside them. It returns once done_ shows that every index ran and busy_ that no worker
 * is still inside.
 */
#include "Platform/Concurrency/WorkerThreads.hpp"

#include <algorithm>
#include <system_error>

#include <sched.h>

namespace vantiro {

WorkerThreads::WorkerThreads(int threadCount) {
    const int total = threadCount > 0 ? threadCount : availableCores();
    // Starts at 1 because the caller counts as a thread: a total of 4 makes three workers, 1 makes
    // none.
    for (int index = 1; index < total; ++index) {
        try {
            workers_.emplace_back([this] { work(); });
        } catch (const std::system_error&) {
            break; // fewer threads share the bands
        }
    }
}

int WorkerThreads::availableCores() {
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (::sched_getaffinity(0, sizeof(allowed), &allowed) == 0)
        return std::max(1, CPU_COUNT(&allowed));
    return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}

WorkerThreads::~WorkerThreads() {
    {
        const std::lock_guard guard(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    for (std::thread& worker : workers_)
        worker.join();
}

void WorkerThreads::drain(const std::function<void(std::size_t)>* task, std::size_t count) {
    std::size_t ran = 0;
    // Each increment claims a distinct index; with count 3, a thread that draws 3 or more stops.
    for (std::size_t index = next_++; index < count; index = next_++) {
        (*task)(index);
        ++ran;
    }
    const std::lock_guard guard(mutex_);
    done_ += ran;
}

void WorkerThreads::work() {
    std::uint64_t seen = 0;
    for (;;) {
        const std::function<void(std::size_t)>* task = nullptr;
        std::size_t count = 0;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [&] { return stopping_ || round_ != seen; });
            if (stopping_)
                return;
            seen = round_;
            // A worker waking after its round ended finds no task.
            task = task_;
            count = count_;
            // Counted before the lock drops, so run cannot return while this worker holds the task
            // pointer.
            ++busy_;
        }
        if (task != nullptr)
            drain(task, count);
        {
            const std::lock_guard guard(mutex_);
            --busy_;
        }
        finished_.notify_one();
    }
}

void WorkerThreads::run(std::size_t count, const std::function<void(std::size_t)>& task) {
    {
        std::unique_lock lock(mutex_);
        finished_.wait(lock, [&] { return busy_ == 0; });
        task_ = &task;
        count_ = count;
        next_ = 0;
        done_ = 0;
        ++round_;
    }
    wake_.notify_all();
    drain(&task, count);
    std::unique_lock lock(mutex_);
    // Every task has run and no worker still holds this round's task.
    finished_.wait(lock, [&] { return done_ == count && busy_ == 0; });
    // Cleared under the lock that saw busy_ at 0, so a worker waking late skips drain instead of
    // calling a finished round's task.
    task_ = nullptr;
    count_ = 0;
}

} // namespace vantiro
