// A paste of a fragment worked out away from the main thread: its place, fresh identities, copies and order
// keys, planned against the committed scene as it stood when the paste started. The landing inserts it
// when the scene has not changed in a way the plan depends on (its element count, its top order key, its
// files); otherwise it plans again on the scene it lands in.
#pragma once

#include "DrawEditor/Clipboard/ClipboardEditError.hpp"
#include "DrawGeometry/Point.hpp"
#include "DrawModel/EditorStore/Store/StoreRevision.hpp"
#include "DrawModel/Relationships/Transfer/SceneTransferFragment.hpp"
#include "DrawModel/Relationships/Transfer/SceneTransferPlan.hpp"
#include "DrawModel/Scene/SceneSnapshot.hpp"
#include "DrawModel/Values/ElementProviders.hpp"

#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>

namespace vantiro {

// The committed scene a paste is planned against and the store's providers it draws from, taken on the
// main thread and read on any.
struct PasteTarget {
    SceneSnapshot snapshot;
    StoreRevision revision;
    ElementProviders providers;
};

struct PreparedPaste {
    // Shared with the import that decoded it; kept to plan again when the plan no longer applies.
    std::shared_ptr<const SceneTransferFragment> fragment;
    Point at;
    // What the plan read of the scene.
    StoreRevision plannedRevision;
    std::int64_t plannedElementCount = 0;
    std::optional<std::string> plannedTopKey;
    // The plan, or why the paste is refused (placement or planning), as the landing would find it.
    std::expected<SceneTransferPlan, ClipboardEditError> plan;
    // The identifiers of the plan's copies, of which the landing selects those it finds selectable.
    std::unordered_set<ElementID> pastedIDs;
};

} // namespace vantiro
