// Runs task(0) … task(count − 1) at the same time, each on a thread of its own, for tests that need
// several threads at once: the threads are an executor's, each task held until all have started so that
// no thread runs two of them one after the other.
#pragma once

#include "Platform/Concurrency/Executor.hpp"

#include <cstddef>
#include <functional>
#include <latch>

namespace vantiro::TestThreads {

inline void runTogether(int count, const std::function<void(std::size_t)>& task) {
    Executor executor(count);
    std::latch started(count);
    executor.run(static_cast<std::size_t>(count), [&](std::size_t index) {
        started.arrive_and_wait();
        task(index);
    });
}

} // namespace vantiro::TestThreads
