// A set of threads kept for many rounds of work, such as a canvas layer drawing its bands frame after
// frame (starting threads for every frame costs milliseconds when the machine is busy). The calling thread
// works too. `run` is called from one thread at a time.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace vantiro {

class WorkerThreads {
public:
    // `threadCount` threads in all, the caller's included; 0 means one per available core.
    explicit WorkerThreads(int threadCount = 0);

    // The cores this process may run on: fewer than the machine's under an affinity mask or a container's
    // CPU set, where more threads than these would only take turns. At least 1.
    static int availableCores();
    WorkerThreads(const WorkerThreads&) = delete;
    WorkerThreads& operator=(const WorkerThreads&) = delete;
    ~WorkerThreads();

    int threadCount() const { return static_cast<int>(workers_.size()) + 1; }
    // Runs task(0) … task(count − 1), each once, spread over the threads; returns when all have run.
    void run(std::size_t count, const std::function<void(std::size_t)>& task);

private:
    void work();
    void drain(const std::function<void(std::size_t)>* task, std::size_t count);

    std::vector<std::thread> workers_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable finished_;
    std::uint64_t round_ = 0;
    bool stopping_ = false;
    const std::function<void(std::size_t)>* task_ = nullptr;
    std::size_t count_ = 0;
    std::atomic<std::size_t> next_{0};
    std::size_t done_ = 0;
    int busy_ = 0;
};

} // namespace vantiro
