// The one way work reaches other threads: worker threads kept for many rounds of indexed tasks, the
// calling thread working too, within a budget of threads sized from the cores this process may run on;
// and serial queues for work that must leave the main thread without waiting for it.
// The owner of a process (the application, a command-line tool, a benchmark, a test) creates executors
// and passes them down; nothing below starts threads of its own or reads the core count.
#pragma once

#include "Platform/Concurrency/SerialQueue.hpp"

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace vantiro {

class Executor {
public:
    using Task = std::function<void(std::size_t)>;

    // `threadBudget` threads in all, the caller's included; 0 means one per available core. A budget of
    // one keeps no threads: every round runs on its caller.
    explicit Executor(int threadBudget = 0);
    Executor(const Executor&) = delete;
    Executor& operator=(const Executor&) = delete;
    ~Executor();

    // The cores this process may run on: fewer than the machine's under an affinity mask or a container's
    // CPU set, where more threads than these would only take turns. At least 1.
    static int availableCores();

    int threadBudget() const { return static_cast<int>(workers_.size()) + 1; }
    // The threads a round of `width` uses on `executor` (as `run` reads the width), 1 when there is none:
    // for a step that cuts its work into as many pieces as threads.
    static int threadsFor(const Executor* executor, int width = 0);

    // Runs task(0) … task(count − 1), each once, on at most `width` threads (the caller's included; 0 or
    // more than the budget means the whole budget) and returns when all have run. When a task throws, the
    // tasks not yet started are skipped and the first exception is rethrown here once no thread still
    // runs a task of the round. Rounds started from several threads run one after the other; a round
    // started from inside a task of this executor (or from a task of a round that such a task started on
    // another executor) runs on that task's thread.
    void run(std::size_t count, const Task& task, int width = 0);

    // The same round on `executor`, or one task after the other on the caller when there is none.
    static void run(Executor* executor, std::size_t count, const Task& task, int width = 0);

    // A queue with a thread of its own, started here, for tasks posted from the main thread and run in
    // order. It lives as long as its last holder; its tasks must not start rounds on an executor that is
    // gone.
    std::shared_ptr<SerialQueue> serialQueue();

    // Whether the calling thread is running a task of this executor, or a task of another executor's
    // round started from inside one.
    bool isRunningTaskOnThisThread() const;

private:
    class RunningTask;

    void work();
    void drain(const Task& task, std::size_t count, const RunningTask* callerTasks);

    std::vector<std::thread> workers_;
    std::mutex callers_; // held by the thread whose round runs
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable finished_;
    std::uint64_t round_ = 0;
    bool stopping_ = false;
    const Task* task_ = nullptr;
    std::size_t count_ = 0;
    const RunningTask* callerTasks_ = nullptr; // the tasks the round's caller runs
    std::atomic<std::size_t> next_{0};
    int helpers_ = 0; // workers that may still join this round
    int busy_ = 0;    // workers inside this round
    std::exception_ptr failure_;
};

} // namespace vantiro
