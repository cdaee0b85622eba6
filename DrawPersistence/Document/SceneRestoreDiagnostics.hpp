// The scene restore's repairs as document diagnostics: a reassigned duplicate identifier at
// ["elements", position, "id"], a replaced order key at ["elements", position, "index"].
#pragma once

#include "DrawModel/Scene/SceneRestoreDiagnostic.hpp"
#include "DrawPersistence/Codec/DocumentDiagnostic.hpp"

#include <span>
#include <vector>

namespace vantiro {

DocumentDiagnostic documentDiagnostic(const SceneRestoreDiagnostic& finding);

// Appends one diagnostic per finding, in the restore's order.
void appendSceneRestoreDiagnostics(std::span<const SceneRestoreDiagnostic> findings,
                                   std::vector<DocumentDiagnostic>& diagnostics);

} // namespace vantiro
