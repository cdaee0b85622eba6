#include "DrawRendering/Build/RenderBuildParallelism.hpp"

#include "Platform/Concurrency/WorkerThreads.hpp"

#include <algorithm>
#include <thread>

#include <sched.h>

namespace vantiro {

int RenderBuildParallelism::threads() const {
    if (threadCount > 0)
        return threadCount;
    // The cores this process may use (fewer than the machine's under an affinity mask or a container's
    // CPU set): more threads than those only take turns.
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (::sched_getaffinity(0, sizeof(allowed), &allowed) == 0)
        return std::max(1, CPU_COUNT(&allowed));
    return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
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
