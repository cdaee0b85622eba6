#include "DrawEditor/CanvasLayers/CanvasLayerView.hpp"

#include "DrawEditor/Canvas/StaticScenePainter.hpp"
#include "DrawEditor/Painters/ArrowBindingHintPainter.hpp"
#include "DrawEditor/Painters/ArrowBindingStubPainter.hpp"
#include "DrawEditor/Painters/DraftScenePainter.hpp"
#include "DrawEditor/Painters/MarqueeOverlayPainter.hpp"
#include "DrawEditor/Painters/SelectionHandlePainter.hpp"
#include "DrawEditor/Painters/SelectionOverlayPainter.hpp"

namespace vantiro {

namespace {

// The options drawing on the canvas's executor, or on the calling thread alone without one.
SceneBands::Options onCanvasThreads(SceneBands::Options options, Executor* executor) {
    options.executor = executor;
    return options;
}

} // namespace

bool CanvasLayerView::requestDisplayIfNeeded() {
    const std::shared_ptr<CanvasProjection> projection = projection_.lock();
    if (!projection)
        return false;
    const std::uint64_t generation = consumedGeneration(*projection);
    if (generation == lastConsumedGeneration_)
        return false;
    lastConsumedGeneration_ = generation;
    ++needsDisplayRequests_;
    needsDisplay_ = true;
    if (onNeedsDisplay)
        onNeedsDisplay();
    return true;
}

void CanvasLayerView::draw(cairo_t* context, const Rect& bounds) {
    ++drawCount_;
    needsDisplay_ = false;
    const std::shared_ptr<CanvasProjection> projection = projection_.lock();
    if (!projection || context == nullptr)
        return;
    paint(context, bounds, projection->transform(), *projection);
}

void StaticSceneView::paint(cairo_t* context, const Rect& bounds, const ViewportTransform& transform,
                            const CanvasProjection& projection) {
    if (projection.cacheResetGeneration() != lastConsumedResetGeneration_) {
        sceneCache_.removeAll();
        lastConsumedResetGeneration_ = projection.cacheResetGeneration();
    }
    sceneCache_.setExecutor(executor());
    const SceneBands::Options options = onCanvasThreads(banding, executor());
    StaticScenePainter::paint({projection.snapshot(), projection.suppressedCommittedIDs(),
                               projection.activeLabelOverrides(), projection.isGridVisible(), transform,
                               bounds},
                              sceneCache_, context, options);
}

void DraftSceneView::paint(cairo_t* context, const Rect&, const ViewportTransform& transform,
                           const CanvasProjection& projection) {
    const std::optional<GesturePreview>& preview = projection.preview();
    if (!preview || preview->states.empty())
        return;
    const SceneBands::Options options = onCanvasThreads(banding, executor());
    DraftScenePainter::paint(preview, projection.snapshot(), projection.committedBoundLabel(), transform,
                             context, &options);
}

void InteractionView::paint(cairo_t* context, const Rect&, const ViewportTransform& transform,
                            const CanvasProjection& projection) {
    SelectionOverlayPainter::paintFocusedGroupFrame(projection.focusedGroupFrame(), context);
    ArrowBindingStubPainter::paint(projection.arrowBindingStub(), context);
    SelectionOverlayPainter::paintOutlines(projection.selectionPresentation().outlines, transform, context);
    SelectionOverlayPainter::paintTraces(projection.selectionPresentation().traces, context);
    SelectionHandlePainter::paint(projection.handleLayout(), projection.activeTransformAffordance(), context);
    ArrowBindingHintPainter::paint(projection.arrowBindingHint(), context);
    const std::optional<MarqueeSelection>& marquee = projection.marquee();
    MarqueeOverlayPainter::paint(marquee ? std::optional<Rect>(marquee->rect) : std::nullopt, transform,
                                 context);
}

} // namespace vantiro
