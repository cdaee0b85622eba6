// What replaying a scene delta yields: the scene after it, and the delta that actually happened from the
// given scene to that one (the scene's own before-states, and after-states with the stamps or keys the
// replay gave them), or that delta turned around when the caller asked for it so. The store records the
// applied delta, not the one it replayed.
#pragma once

#include "DrawModel/EditorStore/Delta/SceneDelta.hpp"
#include "DrawModel/Scene/Scene.hpp"

namespace vantiro {

struct SceneDeltaApplication {
    Scene scene;
    SceneDelta appliedDelta;
};

} // namespace vantiro
