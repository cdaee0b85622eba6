// The top level of a document as read: the element objects still unread, the settings from "appState",
// the embedded files and the unknown top-level keys, with the repairs the envelope needed.
#pragma once

#include "DrawModel/JSON/JSONValue.hpp"
#include "DrawModel/Scene/DocumentSettings.hpp"
#include "DrawPersistence/Codec/DocumentDiagnostic.hpp"

#include <vector>

namespace vantiro {

struct RestoredExcalidrawEnvelope {
    // In document order.
    std::vector<JSONObject> elements;
    DocumentSettings settings;
    JSONObject files;
    JSONObject envelopeExtraProperties;
    // In the order the fields were read.
    std::vector<DocumentDiagnostic> diagnostics;

    bool operator==(const RestoredExcalidrawEnvelope&) const = default;
};

} // namespace vantiro
