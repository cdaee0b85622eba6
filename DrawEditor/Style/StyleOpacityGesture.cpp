/*
 * Carries one opacity drag from press to release, either as a store gesture over selected elements
 * or as a preview of the drawing defaults. begin picks the kind and records it in drag_, which
 * also marks the drag as active; update, end and cancel branch on what it holds. Values are
 * applied to the baselines taken at the start, never to an earlier preview, so updates do not
 * build on each other. When a selection drag fails in update or end, drag_ is cleared and abandon
 * cancels the gesture and logs it.
 */
#include "DrawEditor/Style/StyleOpacityGesture.hpp"

#include "DrawEditor/Actions/SelectedElements.hpp"
#include "DrawEditor/BoundText/BoundTextEdit.hpp"
#include "DrawEditor/Style/StyleCommandTelemetry.hpp"
#include "DrawEditor/Style/StyleMutationPlanner.hpp"
#include "DrawEditor/Style/StyleTarget.hpp"

namespace vantiro {

namespace {
const char* const opacityLabel = "Opacity";

void logOpacityFailure(std::size_t baselineCount) {
    StyleCommandTelemetry::logFailure(StyleFields::commandID(StyleField::opacity),
                                      static_cast<std::int64_t>(baselineCount),
                                      StyleCommandFailureCategory::transaction);
}
} // namespace

bool StyleOpacityGesture::begin() {
    // A second press must not replace the running drag, whose baselines and gesture id are still
    // needed to finish it.
    if (drag_)
        return false;
    const EditorSelection::IDs& selected = session_.selectedIDs();
    if (selected.empty()) {
        if (!ToolIDs::isDrawingTool(session_.activeTool()))
            return false;
        defaults_.beginPreview();
        drag_ = DefaultsDrag{defaults_.drawingDefaults()};
        return true;
    }

    const SceneSnapshot& snapshot = store_.snapshot();
    // A set, so an element reached through more than one target becomes a single baseline.
    std::unordered_set<ElementID> written;
    for (const StyleTarget& target : StyleTarget::collect(snapshot, selected))
        target.forEachWriteTarget(StyleField::opacity, [&written](const Element& element, const Element*) {
            written.insert(element.id());
        });
    // Taken before the gesture begins, so the baselines hold the elements without any preview.
    std::vector<ElementState> baselines = elementsWithIDs(snapshot, written);
    if (baselines.empty())
        return false;
    const GestureID id{++nextGestureRawValue_};
    std::vector<GestureTarget> targets;
    targets.reserve(baselines.size());
    for (const ElementState& state : baselines)
        targets.push_back(GestureTarget::existing(state.element.id()));
    // On refusal drag_ has not been set yet, so the object stays idle and a later press can try
    // again.
    if (!store_.beginGesture(id, opacityLabel, targets)) {
        logOpacityFailure(baselines.size());
        return false;
    }
    drag_ = SelectionDrag{id, std::move(baselines), std::nullopt};
    return true;
}

std::optional<std::vector<ElementState>>
StyleOpacityGesture::statesWith(const SelectionDrag& drag, Opacity opacity, Derivation derivation) const {
    const bool preview = derivation == Derivation::preview;
    std::vector<ElementState> states;
    states.reserve(drag.baselines.size());
    for (const ElementState& baseline : drag.baselines) {
        // Chosen anew for each baseline, because the preview providers are built from that very
        // element to keep its stamps.
        const ElementProviders providers =
            preview ? BoundTextEdit::stampKeepingProviders(baseline.element) : store_.providers();
        // One refused element fails the whole list, so the store is never handed part of the
        // selection.
        const auto replaced = StyleMutationPlanner::opacityReplacement(baseline.element, opacity, providers);
        if (!replaced)
            return std::nullopt;
        // No replacement means the opacity already matches. Putting the baseline back keeps one
        // state per gesture target, in the same order.
        states.push_back(ElementState{replaced->value_or(baseline.element), baseline.position});
    }
    return states;
}

// Callers clear drag_ first, so the drag passed in must be a copy held outside it.
void StyleOpacityGesture::abandon(const SelectionDrag& drag) {
    // The preview goes with the gesture; a refusal here leaves nothing more to undo.
    (void)store_.cancelGesture(drag.id);
    logOpacityFailure(drag.baselines.size());
}

void StyleOpacityGesture::update(Opacity opacity) {
    if (!drag_)
        return;
    if (const DefaultsDrag* defaultsDrag = std::get_if<DefaultsDrag>(&*drag_)) {
        // Starts from the baseline each time, so the preview differs from it in opacity alone.
        DrawingDefaults previewed = defaultsDrag->baseline;
        previewed.opacity = opacity;
        defaults_.setPreview(previewed);
        return;
    }
    SelectionDrag& drag = std::get<SelectionDrag>(*drag_);
    std::optional<std::vector<ElementState>> states = statesWith(drag, opacity, Derivation::preview);
    if (states && store_.updateGesture(drag.id, std::move(*states))) {
        // Recorded only after the store accepts the preview, so end commits the last accepted
        // value and not one that was refused.
        drag.latest = opacity;
        return;
    }
    // drag refers into drag_, so it is moved out before the reset destroys it.
    const SelectionDrag failed = std::move(drag);
    drag_.reset();
    abandon(failed);
}

void StyleOpacityGesture::end() {
    if (!drag_)
        return;
    const Drag ended = std::move(*drag_);
    drag_.reset();
    if (std::holds_alternative<DefaultsDrag>(ended)) {
        defaults_.commitPreview();
        return;
    }
    const SelectionDrag& drag = std::get<SelectionDrag>(ended);
    // The states are derived again because the previewed ones carry the elements' own stamps:
    // after updates to 0.8 and 0.5, the baselines are committed at 0.5 with the store's. Without
    // an accepted value the baselines go back unchanged.
    std::optional<std::vector<ElementState>> states =
        drag.latest ? statesWith(drag, *drag.latest, Derivation::commit) : std::optional(drag.baselines);
    if (!states || !store_.commitGesture(drag.id, std::move(*states))) {
        abandon(drag);
        return;
    }
    // Reached only after a successful commit. A press and release without a value leaves the
    // defaults as they were.
    if (drag.latest) {
        DrawingDefaults updated = defaults_.drawingDefaults();
        updated.opacity = *drag.latest;
        defaults_.update(updated);
    }
}

bool StyleOpacityGesture::cancel() {
    // With no drag running there is nothing to drop, which counts as success.
    if (!drag_)
        return true;
    if (std::holds_alternative<DefaultsDrag>(*drag_)) {
        defaults_.revertPreview();
        drag_.reset();
        return true;
    }
    const SelectionDrag& drag = std::get<SelectionDrag>(*drag_);
    const auto cancelled = store_.cancelGesture(drag.id);
    if (!cancelled) {
        // Gone already, or another gesture runs: this drag has nothing left in the store.
        const GestureError* refusal = cancelled.error().getIf<GestureError>();
        const bool gone =
            refusal != nullptr && (std::holds_alternative<GestureError::NoActiveGesture>(refusal->value) ||
                                   std::holds_alternative<GestureError::GestureIDMismatch>(refusal->value));
        // Any other refusal means the gesture may still be live, so drag_ is kept and cancel can
        // be called again.
        if (!gone)
            return false;
    }
    drag_.reset();
    return true;
}

} // namespace vantiro
