#include "DrawEditor/Painters/DraftScenePainter.hpp"

#include "DrawEditor/Canvas/CanvasBackground.hpp"
#include "DrawRendering/Build/ElementRenderBuilder.hpp"
#include "DrawRendering/Renderer/CairoRenderer.hpp"

#include <algorithm>
#include <unordered_map>

namespace vantiro {

RenderScene DraftScenePainter::scene(const GesturePreview& preview, const SceneSnapshot& snapshot) {
    return scene(preview, CommittedBoundLabelLookup::overSnapshot(snapshot));
}

RenderScene DraftScenePainter::scene(const GesturePreview& preview, const CommittedBoundLabel& boundText) {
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

    RenderScene result;
    result.elements.reserve(ordered.size());
    for (const ElementState* state : ordered) {
        const Element& element = state->element;
        if (element.common().isDeleted)
            continue;
        std::optional<Rect> labelFrame;
        std::optional<Element> label;
        if (CommittedBoundLabelLookup::mayHaveBoundLabel(element))
            label = boundText(element);
        if (label) {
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
    return paint(preview, snapshot, CommittedBoundLabelLookup::overSnapshot(snapshot), transform, context);
}

RenderReport DraftScenePainter::paint(const std::optional<GesturePreview>& preview,
                                      const SceneSnapshot& snapshot, const CommittedBoundLabel& boundText,
                                      const ViewportTransform& transform, cairo_t* context,
                                      const SceneBands::Options* banding) {
    if (!preview || preview->states.empty())
        return {};
    return paint(scene(*preview, boundText), snapshot, transform, context, banding);
}

RenderReport DraftScenePainter::paint(const RenderScene& drawn, const SceneSnapshot& snapshot,
                                      const ViewportTransform& transform, cairo_t* context,
                                      const SceneBands::Options* banding) {
    const RenderCanvasBackgroundPolicy background =
        RenderCanvasBackgroundPolicy::opaque(CanvasBackground::color(snapshot));
    if (banding != nullptr)
        return SceneBands::render(drawn, context, transform.sceneToViewAffineTransform(), background,
                                  *banding);
    return CairoRenderer::render(drawn, context, transform.sceneToViewAffineTransform(), background);
}

} // namespace vantiro
