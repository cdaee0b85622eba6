// Turns the content of a document just read into the scene a new editor store starts from. A stored
// document may repeat identifiers and carry missing, invalid or out-of-order order keys; restore gives each
// repeated identifier a fresh one (the first occurrence keeps it) and repairs the keys, reports each repair
// as a diagnostic and never fails: every stored element survives, in its stored place.
#pragma once

#include "DrawModel/EditorStore/Restore/SceneRestoreDiagnostic.hpp"
#include "DrawModel/Element/Element.hpp"
#include "DrawModel/JSON/JSONValue.hpp"
#include "DrawModel/Scene/DocumentSettings.hpp"
#include "DrawModel/Scene/Scene.hpp"
#include "DrawModel/Values/ElementID.hpp"
#include "DrawModel/Values/ElementProviders.hpp"

#include <cstdint>
#include <functional>
#include <vector>

namespace vantiro {

struct SceneRestoreResult {
    // At revision 0.
    Scene scene;
    // Every identifier reassignment in element order, then every order-key repair in the order the key
    // repair made them.
    std::vector<SceneRestoreDiagnostic> diagnostics;
};

namespace SceneRestore {

// The four parts of the stored snapshot, with the document's providers: identifiers for duplicates, the
// clock and random numbers for the stamps of re-keyed elements.
SceneRestoreResult restore(std::vector<Element> elements, DocumentSettings settings, JSONObject files,
                           JSONObject envelopeExtraProperties, const ElementProviders& providers);

// An identifier not in use for the element at the position: the first of up to eight of the provider's
// answers that is free, else the eighth answer with "-" and the position appended as often as it takes.
ElementID uniqueID(std::int64_t position, const std::unordered_set<ElementID>& used,
                   const ElementIDProvider& ids);

} // namespace SceneRestore

} // namespace vantiro
