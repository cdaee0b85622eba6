/*
 * Turns the states of a gesture preview into a render scene and draws it. The sources are gathered
 * first, sorted and paired with label frames; each is then built, through the memo when there is
 * one, into a rendered element or an omission, and the scene goes to the plain or the banded
 * renderer. The memo's pass number tells entries built in the current pass from older ones, so its
 * build calls belong between beginPass and finishPass.
 */
#include "DrawEditor/Painters/DraftScenePainter.hpp"

#include "DrawEditor/Canvas/CanvasBackground.hpp"
#include "DrawRendering/Build/ElementRenderBuilder.hpp"
#include "DrawRendering/Renderer/CairoRenderer.hpp"

#include <algorithm>
#include <unordered_map>

namespace vantiro {

// Tries to move the remembered element first and falls back to a full build when that gives
// nothing. An outcome that is not rendered is returned but not stored, and an earlier entry for
// the same id is dropped, so the entries hold rendered elements only.
RenderElementOutcome DraftSceneMemo::build(const Element& element, const std::optional<Rect>& label) {
    auto found = entries_.find(element.id());
    if (found != entries_.end()) {
        Entry& entry = found->second;
        // An entry already built in this pass is not a base for moving: a second element with the
        // same id gets a full build.
        std::optional<RenderElement> moved =
            entry.pass == pass_
                ? std::nullopt
                : ElementRenderBuilder::translated(entry.built, entry.source, entry.label, element, label);
        if (!moved) {
            RenderElementOutcome outcome = ElementRenderBuilder::build(element, label);
            const RenderElement* rendered = outcome.asRendered();
            if (rendered == nullptr) {
                entries_.erase(found);
                return outcome;
            }
            moved = *rendered;
        }
        // Source, label and primitives are replaced together, because the next pass measures its
        // move from them; a drag is thus followed step by step, not from its start.
        entry.source = element;
        entry.label = label;
        entry.built = *moved;
        entry.pass = pass_;
        ++builtInPass_;
        return RenderElementOutcome(std::move(*moved));
    }
    RenderElementOutcome outcome = ElementRenderBuilder::build(element, label);
    if (const RenderElement* rendered = outcome.asRendered()) {
        entries_.emplace(element.id(), Entry{element, label, *rendered, pass_});
        ++builtInPass_;
    }
    return outcome;
}

// With distinct ids, equal numbers mean that each entry was built in this pass, so the scan is
// skipped. If four entries are held and the pass built three, the numbers differ and the entry
// with the older pass number goes.
void DraftSceneMemo::finishPass() {
    if (builtInPass_ != entries_.size())
        std::erase_if(entries_, [this](const auto& entry) { return entry.second.pass != pass_; });
    builtInPass_ = 0;
}

RenderScene DraftScenePainter::scene(const GesturePreview& preview, const SceneSnapshot& snapshot) {
    return scene(preview, CommittedBoundLabelLookup::overSnapshot(snapshot));
}

std::vector<DraftSceneSource> DraftScenePainter::sources(const GesturePreview& preview,
                                                         const CommittedBoundLabel& boundText) {
    // Pointers are sorted, not states, so no element is copied for the ordering; they point into
    // the preview, which must stay unchanged until the loop below ends.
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

    std::vector<DraftSceneSource> result;
    result.reserve(ordered.size());
    for (const ElementState* state : ordered) {
        const Element& element = state->element;
        // Deleted states are left out of the result but stay in the map of previewed elements, so
        // a label that the gesture deletes is still found below.
        if (element.common().isDeleted)
            continue;
        std::optional<Rect> labelFrame;
        std::optional<Element> label;
        if (CommittedBoundLabelLookup::mayHaveBoundLabel(element))
            label = boundText(element);
        if (label) {
            const auto live = previewed.find(label->id());
            // The preview's state of a label wins over the committed one: committed at x 10 and
            // dragged to x 30, it gives the frame at 30. If the winning state is deleted, the
            // container is built without a label frame.
            const Element& liveLabel = live != previewed.end() ? *live->second : *label;
            if (!liveLabel.common().isDeleted)
                labelFrame = liveLabel.common().geometry.frame;
        }
        result.push_back({element, labelFrame});
    }
    return result;
}

RenderScene DraftScenePainter::scene(const std::vector<DraftSceneSource>& sources, DraftSceneMemo* memo) {
    // The new pass must open before the first build; otherwise entries from the last scene would
    // look already built and could not be moved.
    if (memo != nullptr)
        memo->beginPass();
    RenderScene result;
    result.elements.reserve(sources.size());
    for (const DraftSceneSource& source : sources) {
        RenderElementOutcome outcome = memo != nullptr
                                           ? memo->build(source.element, source.label)
                                           : ElementRenderBuilder::build(source.element, source.label);
        if (const RenderElement* rendered = outcome.asRendered())
            result.elements.push_back(*rendered);
        else if (const RenderOmission* omitted = outcome.asOmitted())
            result.omissions.push_back(*omitted);
    }
    if (memo != nullptr)
        memo->finishPass();
    return result;
}

RenderScene DraftScenePainter::scene(const GesturePreview& preview, const CommittedBoundLabel& boundText,
                                     DraftSceneMemo* memo) {
    return scene(sources(preview, boundText), memo);
}

RenderReport DraftScenePainter::paint(const std::optional<GesturePreview>& preview,
                                      const SceneSnapshot& snapshot, const ViewportTransform& transform,
                                      cairo_t* context) {
    // Tested before the lookup over the snapshot is set up, so a call without a preview does none
    // of that work.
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
    // No memo is passed here, so each call builds its elements anew; a caller that wants reuse
    // builds the scene with its memo and hands it to the overload below.
    return paint(scene(*preview, boundText), snapshot, transform, context, banding);
}

RenderReport DraftScenePainter::paint(const RenderScene& drawn, const SceneSnapshot& snapshot,
                                      const ViewportTransform& transform, cairo_t* context,
                                      const SceneBands::Options* banding) {
    // The snapshot supplies only the background colour; the elements come from the built scene
    // alone.
    const RenderCanvasBackgroundPolicy background =
        RenderCanvasBackgroundPolicy::opaque(CanvasBackground::color(snapshot));
    if (banding != nullptr)
        return SceneBands::render(drawn, context, transform.sceneToViewAffineTransform(), background,
                                  *banding);
    return CairoRenderer::render(drawn, context, transform.sceneToViewAffineTransform(), background);
}

} // namespace vantiro
