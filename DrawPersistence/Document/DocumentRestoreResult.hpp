// What a document load gives the application: the restored scene its store starts from, and every repair
// made on the way, in the order found (envelope, elements in array order, then the scene restore's).
#pragma once

#include "DrawModel/Scene/Scene.hpp"
#include "DrawPersistence/Codec/DocumentDiagnostic.hpp"

#include <vector>

struct DocumentRestoreResult {
    Scene scene;
    std::vector<DocumentDiagnostic> diagnostics;
};
