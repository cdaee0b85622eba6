/*
 * Feeds the pointer events of one drawing into a gesture session. The provider factory turns the
 * active tool into a draft provider at the press, and the gesture owns that provider from then on.
 * Drags and the release read the canvas transform afresh, so a viewport that changes midway is
 * taken into account. The gesture calls back with the committed elements and with the arrow
 * target.
 */
#include "DrawEditor/CanvasView/DrawingInteraction.hpp"

namespace vantiro {

DrawingInteraction::DrawingInteraction(const CanvasInteractionContext& context,
                                       std::shared_ptr<GestureLifecycleSink> sink,
                                       DrawingProviderFactory providerFactory)
    : context_(context),
      gesture_(
          std::move(sink), GestureThreshold::standard(),
          [this](const std::vector<ElementState>& states) { selectCommittedElements(states); },
          [this](const std::optional<ArrowTargetState>& state) {
              context_.projection().setArrowTargetState(state);
          }),
      providerFactory_(std::move(providerFactory)) {}

bool DrawingInteraction::begin(const CanvasPointerEvent& press, Point atView) {
    const ViewportTransform transform = context_.canvasTransform();
    std::unique_ptr<GestureDraftProvider> provider =
        providerFactory_(context_.session().activeTool(), context_.gridSnapContext(), transform,
                         context_.store(), context_.drawingDefaults());
    // A tool without a provider declines the press, which lets the controller offer it to the next
    // interaction.
    if (!provider)
        return false;
    gesture_.begin(std::move(provider), atView, transform, press.modifiers, press.timestamp);
    return true;
}

void DrawingInteraction::move(const CanvasPointerEvent& event) {
    if (event.viewPoint)
        gesture_.drag(*event.viewPoint, context_.canvasTransform(), event.modifiers, event.timestamp);
}

void DrawingInteraction::finish(const CanvasPointerEvent& event) {
    if (event.viewPoint)
        gesture_.end(*event.viewPoint, context_.canvasTransform(), event.modifiers, event.timestamp);
    else
        gesture_.cancel();
}

void DrawingInteraction::updateModifiers(GestureModifiers modifiers, double timestamp) {
    // The controller sends modifier changes to every interaction, running or not, so an idle one
    // has to ignore them here.
    if (gesture_.isLive())
        gesture_.updateModifiers(modifiers, timestamp);
}

void DrawingInteraction::selectCommittedElements(const std::vector<ElementState>& states) {
    EditorSelection::IDs ids;
    for (const ElementState& state : states)
        ids.insert(state.element.id());
    EditorSession& session = context_.session();
    // The new elements are selected before the tool reverts, so listeners to the tool change
    // already find the new selection.
    session.select(std::move(ids));
    session.revertToolAfterCreation();
}

} // namespace vantiro
