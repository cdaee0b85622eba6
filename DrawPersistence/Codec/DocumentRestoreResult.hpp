// What a document load gives back: the restored scene and the repairs made on the way, in the order they
// were found (the envelope's, then the elements' in array order, then the scene restore's).
#pragma once

#include "DrawModel/Scene/Scene.hpp"
#include "DrawPersistence/Codec/DocumentDiagnostic.hpp"

#include <vector>

namespace vantiro {

struct DocumentRestoreResult {
    Scene scene;
    std::vector<DocumentDiagnostic> diagnostics;
};

} // namespace vantiro
