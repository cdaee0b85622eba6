// Stand-in for the store's scene restore until it is merged here: duplicate identifiers get fresh ones,
// order keys are repaired, every repair is reported.
#pragma once

#include "DrawModel/Element/Element.hpp"
#include "DrawModel/Scene/Scene.hpp"
#include "DrawModel/Values/ElementProviders.hpp"
#include "DrawPersistence/Document/Interim/SceneRestoreDiagnostic.hpp"

#include <vector>

struct SceneRestoreResult {
    Scene scene;
    std::vector<SceneRestoreDiagnostic> diagnostics;
};

namespace SceneRestore {
SceneRestoreResult restore(std::vector<Element> elements, DocumentSettings settings, JSONObject files,
                           JSONObject envelopeExtraProperties, const ElementProviders& providers);
} // namespace SceneRestore
