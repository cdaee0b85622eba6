#include "Platform/Concurrency/Executor.hpp"

#include <algorithm>
#include <system_error>

#include <sched.h>

namespace vantiro {

// The tasks the current thread runs, innermost first, so that a round started from inside a task runs
// there instead of waiting for the round that holds it. A worker's task continues the chain of the thread
// that started its round: the task works on that thread's behalf, and a round it starts on an executor
// the starting thread is inside would otherwise wait for itself.
class Executor::RunningTask {
public:
    RunningTask(const Executor* executor, const RunningTask* outer) : executor_(executor), outer_(outer) {
        previous_ = innermost;
        innermost = this;
    }
    ~RunningTask() { innermost = previous_; }
    RunningTask(const RunningTask&) = delete;
    RunningTask& operator=(const RunningTask&) = delete;

    static bool inside(const Executor* executor) {
        for (const RunningTask* task = innermost; task != nullptr; task = task->outer_)
            if (task->executor_ == executor)
                return true;
        return false;
    }

    static thread_local const RunningTask* innermost;

private:
    const Executor* executor_;
    const RunningTask* outer_;
    const RunningTask* previous_ = nullptr;
};

thread_local const Executor::RunningTask* Executor::RunningTask::innermost = nullptr;

Executor::Executor(int threadBudget) {
    const int total = threadBudget > 0 ? threadBudget : availableCores();
    // Room for every worker up front: a thread started and then lost to a failed growth could not be joined.
    workers_.reserve(static_cast<std::size_t>(total - 1));
    for (int index = 1; index < total; ++index) {
        try {
            workers_.emplace_back([this] { work(); });
        } catch (const std::system_error&) {
            break; // fewer threads share the work
        }
    }
}

int Executor::availableCores() {
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (::sched_getaffinity(0, sizeof(allowed), &allowed) == 0)
        return std::max(1, CPU_COUNT(&allowed));
    return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}

Executor::~Executor() {
    {
        const std::lock_guard guard(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    for (std::thread& worker : workers_)
        worker.join();
}

bool Executor::isRunningTaskOnThisThread() const {
    return RunningTask::inside(this);
}

int Executor::threadsFor(const Executor* executor, int width) {
    if (executor == nullptr)
        return 1;
    return width > 0 ? std::min(width, executor->threadBudget()) : executor->threadBudget();
}

void Executor::drain(const Task& task, std::size_t count, const RunningTask* callerTasks) {
    const RunningTask running(this, callerTasks);
    for (std::size_t index = next_++; index < count; index = next_++) {
        try {
            task(index);
        } catch (...) {
            const std::lock_guard guard(mutex_);
            if (!failure_)
                failure_ = std::current_exception();
            next_ = count; // the tasks not started are skipped
        }
    }
}

void Executor::work() {
    std::uint64_t seen = 0;
    for (;;) {
        const Task* task = nullptr;
        std::size_t count = 0;
        const RunningTask* callerTasks = nullptr;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [&] { return stopping_ || round_ != seen; });
            if (stopping_)
                return;
            seen = round_;
            // A worker waking after its round ended, or beyond the round's width, finds no task.
            if (task_ == nullptr || helpers_ == 0)
                continue;
            --helpers_;
            task = task_;
            count = count_;
            callerTasks = callerTasks_;
            ++busy_;
        }
        drain(*task, count, callerTasks);
        {
            const std::lock_guard guard(mutex_);
            --busy_;
        }
        finished_.notify_one();
    }
}

void Executor::run(std::size_t count, const Task& task, int width) {
    if (count == 0)
        return;
    const int threads = threadsFor(this, width);
    if (threads == 1 || count == 1 || isRunningTaskOnThisThread()) {
        const RunningTask running(this, RunningTask::innermost);
        for (std::size_t index = 0; index < count; ++index)
            task(index);
        return;
    }
    const std::lock_guard caller(callers_);
    {
        const std::lock_guard guard(mutex_);
        task_ = &task;
        count_ = count;
        callerTasks_ = RunningTask::innermost;
        next_ = 0;
        helpers_ = static_cast<int>(std::min<std::size_t>(static_cast<std::size_t>(threads - 1), count - 1));
        failure_ = nullptr;
        ++round_;
    }
    wake_.notify_all();
    drain(task, count, RunningTask::innermost);
    std::exception_ptr failure;
    {
        std::unique_lock lock(mutex_);
        // Every task has been claimed; wait until no worker still runs one.
        finished_.wait(lock, [&] { return busy_ == 0; });
        task_ = nullptr;
        count_ = 0;
        callerTasks_ = nullptr;
        helpers_ = 0;
        failure = std::exchange(failure_, nullptr);
    }
    if (failure)
        std::rethrow_exception(failure);
}

void Executor::run(Executor* executor, std::size_t count, const Task& task, int width) {
    if (executor != nullptr) {
        executor->run(count, task, width);
        return;
    }
    for (std::size_t index = 0; index < count; ++index)
        task(index);
}

std::shared_ptr<SerialQueue> Executor::serialQueue() {
    std::shared_ptr<SerialQueue> queue(new SerialQueue());
    queue->thread_ = std::thread([raw = queue.get()] { raw->drain(); });
    return queue;
}

} // namespace vantiro
