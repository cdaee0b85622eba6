// The store's record of the running live gesture (not the editor's pointer-gesture driver): what the
// gesture was begun with, the committed state of each target at that moment, and the last preview it
// published. Private to the store.
#pragma once

#include "DrawModel/EditorStore/Gestures/GestureID.hpp"
#include "DrawModel/EditorStore/Gestures/GesturePreview.hpp"
#include "DrawModel/EditorStore/Gestures/GestureTarget.hpp"
#include "DrawModel/EditorStore/Store/StoreRevision.hpp"
#include "DrawModel/Scene/ElementState.hpp"
#include "DrawModel/Values/ElementID.hpp"

#include <optional>
#include <string>
#include <unordered_map>

namespace vantiro {

struct GestureSession {
    struct Baseline {
        GestureTarget target;
        // The element and its position in the committed scene at begin; absent for an insertion.
        std::optional<ElementState> state;
    };

    GestureID id;
    // The undo name of the transaction the gesture becomes.
    std::string label;
    // The committed scene must not move while the gesture runs; this is how the store tells.
    StoreRevision committedRevision;
    std::unordered_map<ElementID, Baseline> baselines;
    // Absent until the first successful update.
    std::optional<GesturePreview> preview;
};

} // namespace vantiro
