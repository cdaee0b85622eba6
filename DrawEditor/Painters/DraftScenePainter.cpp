#include "DrawEditor/Painters/DraftScenePainter.hpp"

#include "DrawEditor/Canvas/CanvasBackground.hpp"
#include "DrawModel/Relationships/Groups/BoundLabels.hpp"
#include "DrawRendering/Build/ElementRenderBuilder.hpp"
#include "DrawRendering/Renderer/CairoRenderer.hpp"

#include <algorithm>
#include <unordered_map>

namespace vantiro {

RenderScene DraftScenePainter::scene(const GesturePreview& preview, const SceneSnapshot& snapshot) {
    std::vector<const ElementState*> ordered;
    ordered.reserve(preview.states.size());
    std::unordered_map<ElementID, const Element*> previewed;
    previewed.reserve(preview.states.size());
    for (const ElementState& state : preview.states) {
        ordered.push_back(&state);
        previewed.try_emplace(state.element.id(), &state.element);
    }
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const ElementState* a, const ElementState* b) { return a->position < b->position; });

    BoundLabels labels(snapshot);
    RenderScene result;
    result.elements.reserve(ordered.size());
    for (const ElementState* state : ordered) {
        const Element& element = state->element;
        if (element.common().isDeleted)
            continue;
        std::optional<Rect> labelFrame;
        if (std::optional<Element> label = labels.boundText(element)) {
            const auto live = previewed.find(label->id());
            const Element& liveLabel = live != previewed.end() ? *live->second : *label;
            if (!liveLabel.common().isDeleted)
                labelFrame = liveLabel.common().geometry.frame;
        }
        RenderElementOutcome outcome = ElementRenderBuilder::build(element, labelFrame);
        if (const RenderElement* rendered = outcome.asRendered())
            result.elements.push_back(*rendered);
        else if (const RenderOmission* omitted = outcome.asOmitted())
            result.omissions.push_back(*omitted);
    }
    return result;
}

RenderReport DraftScenePainter::paint(const std::optional<GesturePreview>& preview,
                                      const SceneSnapshot& snapshot, const ViewportTransform& transform,
                                      cairo_t* context) {
    if (!preview || preview->states.empty())
        return {};
    const RenderScene drawn = scene(*preview, snapshot);
    return CairoRenderer::render(drawn, context, transform.sceneToViewAffineTransform(),
                                 RenderCanvasBackgroundPolicy::opaque(CanvasBackground::color(snapshot)));
}

} // namespace vantiro
