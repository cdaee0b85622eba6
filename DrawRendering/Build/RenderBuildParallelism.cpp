#include "DrawRendering/Build/RenderBuildParallelism.hpp"

#include <algorithm>

namespace vantiro {

namespace ParallelRenderBuild {

void forEach(Executor* executor, std::size_t count, const std::function<void(std::size_t)>& build) {
    if (count == 0)
        return;
    // Some sixteen runs a thread: an ink stroke costs tens of rectangles, and the kinds come in stretches.
    const auto threads = static_cast<std::size_t>(Executor::threadsFor(executor));
    const std::size_t runLength = std::max<std::size_t>(1, count / (threads * 16));
    const std::size_t runs = (count + runLength - 1) / runLength;
    Executor::run(executor, runs, [&](std::size_t run) {
        const std::size_t end = std::min(count, (run + 1) * runLength);
        for (std::size_t index = run * runLength; index < end; ++index)
            build(index);
    });
}

} // namespace ParallelRenderBuild

} // namespace vantiro
