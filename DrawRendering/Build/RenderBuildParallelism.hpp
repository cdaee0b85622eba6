// When and how many threads share building many elements at once (a whole scene, or the render cache's
// first frame of a document). Builds of fewer elements than the threshold, and so every warm canvas frame,
// stay on the calling thread. Whatever the threads, the built elements come out in the serial order.
#pragma once

#include <cstddef>
#include <functional>

namespace vantiro {

class WorkerThreads;

struct RenderBuildParallelism {
    // Fewer elements to build than this: built on the calling thread alone.
    std::size_t minimumElements = 512;
    // Threads in all, the caller's included; 0: one per core the process may run on; 1: always on the
    // calling thread.
    int threadCount = 0;
    // Threads kept by the caller for many builds; absent: threads are started for the build and stopped
    // after it.
    WorkerThreads* workers = nullptr;

    // Settings for a build on the calling thread alone.
    static RenderBuildParallelism serial() { return RenderBuildParallelism{.threadCount = 1}; }
    bool appliesTo(std::size_t elementCount) const {
        return elementCount >= minimumElements && threads() > 1;
    }
    // `threadCount`, with 0 turned into the cores the process may run on.
    int threads() const;
};

namespace ParallelRenderBuild {
// Calls build(0) … build(count − 1), each once, over `workers` (the calling thread working too), in runs
// of neighbouring indices small enough that a thread left with the slow elements does not hold up the
// others. `build` writes only its own index's result.
void forEach(WorkerThreads& workers, std::size_t count, const std::function<void(std::size_t)>& build);
} // namespace ParallelRenderBuild

} // namespace vantiro
