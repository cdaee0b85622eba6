// What the application's benchmarks share: the offscreen application, one executor, the standard format
// registry over it, and the synthetic drawings of each size, loaded once per program.
#pragma once

#include "DrawExport/Registry/ExportFormatRegistry.hpp"
#include "DrawModel/Scene/SceneSnapshot.hpp"
#include "Platform/Concurrency/Executor.hpp"

namespace vantiro::VantiroBench {

// Made on first use, offscreen unless the environment names a platform.
void application();
Executor& executor();
const ExportFormatRegistry& registry();
// The quarters-style synthetic drawing of `count` elements.
const SceneSnapshot& drawing(int count);

} // namespace vantiro::VantiroBench
