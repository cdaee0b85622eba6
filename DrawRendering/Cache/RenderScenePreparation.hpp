// One canvas frame's prepared scene and what preparing it did.
#pragma once

#include "DrawRendering/Cache/RenderPreparationStatistics.hpp"
#include "DrawRendering/Scene/RenderScene.hpp"

namespace vantiro {

struct RenderScenePreparation {
    RenderScene scene;
    RenderPreparationStatistics statistics;

    bool operator==(const RenderScenePreparation&) const = default;
};

} // namespace vantiro
