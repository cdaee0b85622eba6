// When and on which threads many elements are built at once (a whole scene, or the render cache's first
// frame of a document). Builds of fewer elements than the threshold, and so every warm canvas frame, stay
// on the calling thread. Whatever the threads, the built elements come out in the serial order.
#pragma once

#include "Platform/Concurrency/Executor.hpp"

#include <cstddef>
#include <functional>

namespace vantiro {

struct RenderBuildParallelism {
    // Fewer elements to build than this: built on the calling thread alone.
    std::size_t minimumElements = 512;
    // The threads to build on, given by the owner of the process; absent: always on the calling thread.
    Executor* executor = nullptr;

    // Settings for a build on the calling thread alone.
    static RenderBuildParallelism serial() { return RenderBuildParallelism{}; }
    bool appliesTo(std::size_t elementCount) const {
        return elementCount >= minimumElements && Executor::threadsFor(executor) > 1;
    }
};

namespace ParallelRenderBuild {
// Calls build(0) … build(count − 1), each once, on `executor` (the calling thread working too), in runs
// of neighbouring indices small enough that a thread left with the slow elements does not hold up the
// others. `build` writes only its own index's result.
void forEach(Executor* executor, std::size_t count, const std::function<void(std::size_t)>& build);
} // namespace ParallelRenderBuild

} // namespace vantiro
