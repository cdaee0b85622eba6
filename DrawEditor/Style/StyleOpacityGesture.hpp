// The inspector's opacity slider as one live store gesture: pressing begins it, every value previews the
// opacity on the canvas without touching history, releasing commits one undoable "Opacity" change (and
// makes the value the default for new elements), Escape or a window deactivation cancels it. With nothing
// selected the drag previews the active tool's drawing defaults instead. One per window; the targets are
// fixed when the drag begins.
#pragma once

#include "DrawEditor/Defaults/DrawingDefaultsAccess.hpp"
#include "DrawEditor/Session/EditorSession.hpp"
#include "DrawModel/EditorStore/Gestures/GestureID.hpp"
#include "DrawModel/EditorStore/Store/EditorStore.hpp"
#include "DrawModel/Element/Records/Opacity.hpp"
#include "DrawModel/Scene/ElementState.hpp"

#include <cstdint>
#include <optional>
#include <variant>
#include <vector>

namespace vantiro {

class StyleOpacityGesture {
public:
    StyleOpacityGesture(EditorSession& session, EditorStore& store, DrawingDefaultsAccess& defaults)
        : session_(session), store_(store), defaults_(defaults) {}

    bool isActive() const { return drag_.has_value(); }
    // False when no drag started: one is running, nothing selected is editable, the store refused, or
    // nothing is selected and the select or hand tool is active.
    bool begin();
    void update(Opacity opacity);
    void end();
    // False only when the store refused to drop its live gesture; the drag then stays.
    bool cancel();

private:
    struct SelectionDrag {
        GestureID id;
        std::vector<ElementState> baselines;
        // The last value the store accepted as a preview.
        std::optional<Opacity> latest;
    };
    struct DefaultsDrag {
        DrawingDefaults baseline;
    };
    using Drag = std::variant<SelectionDrag, DefaultsDrag>;

    // Preview states keep each element's own stamps; committed ones take the store's.
    enum class Derivation { preview, commit };
    // The baselines with the opacity; each baseline that already has it is sent unchanged.
    std::optional<std::vector<ElementState>> statesWith(const SelectionDrag& drag, Opacity opacity,
                                                        Derivation derivation) const;
    void abandon(const SelectionDrag& drag);

    EditorSession& session_;
    EditorStore& store_;
    DrawingDefaultsAccess& defaults_;
    std::optional<Drag> drag_;
    // Raised before each selection drag, also when the store then refuses it: ids run 1, 2, 3.
    std::uint64_t nextGestureRawValue_ = 0;
};

} // namespace vantiro
