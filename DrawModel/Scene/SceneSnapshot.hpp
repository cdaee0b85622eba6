// The document as subsystems exchange it: the elements in z-order, the document settings, the embedded
// files and the unknown top-level keys of the document. The codec reads and writes it, the renderer and
// the exporters draw from it, and the store hands it out as the committed state. Copying one is cheap:
// the element list and the JSON objects share their storage.
#pragma once

#include "DrawModel/JSON/JSONValue.hpp"
#include "DrawModel/Scene/DocumentSettings.hpp"
#include "DrawModel/Scene/ElementList.hpp"

namespace vantiro {

struct SceneSnapshot {
    ElementList elements;
    DocumentSettings settings;
    // Embedded files keyed by file identifier.
    JSONObject files;
    JSONObject envelopeExtraProperties;

    // Elements, then settings, files and envelope extras, stopping at the first difference.
    bool operator==(const SceneSnapshot&) const = default;
};

} // namespace vantiro
