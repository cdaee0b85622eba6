// What Scene::restore hands back: the scene a new editor store starts from, built from the content of a
// document just read, and every repair that restore made on the way.
#pragma once

#include "DrawModel/Scene/Scene.hpp"
#include "DrawModel/Scene/SceneRestoreDiagnostic.hpp"

#include <vector>

namespace vantiro {

struct SceneRestoreResult {
    // At revision 0.
    Scene scene;
    // Every identifier reassignment in element order, then every order-key repair in the order the key
    // repair made them.
    std::vector<SceneRestoreDiagnostic> diagnostics;
};

} // namespace vantiro
