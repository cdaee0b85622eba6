#include "DrawRendering/Build/RenderBuildParallelism.hpp"

#include "Platform/Concurrency/WorkerThreads.hpp"

namespace vantiro {

int RenderBuildParallelism::threads() const {
    if (threadCount > 0)
        return threadCount;
    return WorkerThreads::availableCores();
}

namespace ParallelRenderBuild {

void forEach(WorkerThreads& workers, std::size_t count, const std::function<void(std::size_t)>& build) {
    if (count == 0)
        return;
    // Some sixteen runs a thread: an ink stroke costs tens of rectangles, and the kinds come in stretches.
    const auto threads = static_cast<std::size_t>(workers.threadCount());
    const std::size_t runLength = std::max<std::size_t>(1, count / (threads * 16));
    const std::size_t runs = (count + runLength - 1) / runLength;
    workers.run(runs, [&](std::size_t run) {
        const std::size_t end = std::min(count, (run + 1) * runLength);
        for (std::size_t index = run * runLength; index < end; ++index)
            build(index);
    });
}

} // namespace ParallelRenderBuild

} // namespace vantiro
