/*
 * Decides when each canvas layer must be redrawn, what it paints, and how much of its surface that
 * covers. A view locks its weak hold on the projection for the length of a call and compares
 * generations to see whether something changed. The static layer remembers its last frame, so that
 * a pan can shift the old pixels and draw the uncovered parts. The draft layer prepares a
 * gesture's picture once for both measuring and painting, while the interaction layer measures its
 * overlays by recording them.
 */
#include "DrawEditor/CanvasLayers/CanvasLayerView.hpp"

#include "DrawEditor/Canvas/CanvasBackground.hpp"
#include "DrawEditor/Canvas/StaticScenePainter.hpp"
#include "DrawEditor/Painters/ArrowBindingHintPainter.hpp"
#include "DrawEditor/Painters/ArrowBindingStubPainter.hpp"
#include "DrawEditor/Painters/DraftScenePainter.hpp"
#include "DrawEditor/Painters/MarqueeOverlayPainter.hpp"
#include "DrawEditor/Painters/SelectionHandlePainter.hpp"
#include "DrawEditor/Painters/SelectionOverlayPainter.hpp"

#include "DrawRendering/Queries/RenderBounds.hpp"

#include <algorithm>
#include <cmath>

namespace vantiro {

namespace {

// The options drawing on the canvas's executor, or on the calling thread alone without one.
SceneBands::Options onCanvasThreads(SceneBands::Options options, Executor* executor) {
    options.executor = executor;
    return options;
}

} // namespace

// The generation is taken over as soon as the request is made, so a second call without a change
// returns false while `needsDisplay_` stays set until `draw` clears it. A projection that is gone
// makes no request.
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
    return true;
}

void CanvasLayerView::draw(cairo_t* context, const Rect& bounds, std::span<const Rect> parts) {
    // Counted and cleared before the checks, so a draw without a projection or context also ends
    // the request.
    ++drawCount_;
    needsDisplay_ = false;
    const std::shared_ptr<CanvasProjection> projection = projection_.lock();
    if (!projection || context == nullptr)
        return;
    if (parts.empty())
        paint(context, bounds, projection->transform(), *projection);
    else
        paintParts(context, bounds, parts, projection->transform(), *projection);
}

LayerPaintedArea CanvasLayerView::paintedArea(double deviceScale) {
    const std::shared_ptr<CanvasProjection> projection = projection_.lock();
    // Unknown rather than empty, since an empty area states that nothing is painted.
    if (!projection)
        return LayerPaintedArea::unknown();
    return paintedArea(*projection, deviceScale);
}

bool CanvasLayerView::paintsNothing() const {
    const std::shared_ptr<CanvasProjection> projection = projection_.lock();
    return projection && paintsNothing(*projection);
}

bool DraftSceneView::paintsNothing(const CanvasProjection& projection) const {
    return !projection.preview() || projection.preview()->states.empty();
}

bool InteractionView::paintsNothing(const CanvasProjection& projection) const {
    // Must name each overlay that `paintOverlays` draws: one left out here would be reported as
    // nothing to paint while it shows alone.
    return !projection.handleLayout() && !projection.focusedGroupFrame() && !projection.marquee() &&
           !projection.arrowBindingHint() && !projection.arrowBindingStub() &&
           projection.selectionPresentation().outlines.empty() &&
           projection.selectionPresentation().traces.empty();
}

std::optional<LayerPixelShift> StaticSceneView::keptPixelShift(double deviceScale) const {
    const std::shared_ptr<CanvasProjection> projection = this->projection().lock();
    // Compares with the frame `paintFrame` recorded last; before the first one there is nothing to
    // shift.
    if (!projection || !painted_)
        return std::nullopt;
    const Painted& last = *painted_;
    const ViewportTransform transform = projection->transform();
    // Elements are compared by shared storage, which is cheap but strict: an equal copy in
    // separate storage counts as changed. Both the recorded frame and the current one must be free
    // of suppressed elements and label overrides, as neither is compared in itself.
    const bool sameContent = projection->snapshot().elements.sharesStorage(last.snapshot.elements) &&
                             projection->snapshot().settings == last.snapshot.settings &&
                             projection->isGridVisible() == last.isGridVisible &&
                             projection->cacheResetGeneration() == last.cacheResetGeneration &&
                             last.showsCommittedScene && projection->suppressedCommittedIDs().empty() &&
                             projection->activeLabelOverrides().empty();
    // Zoom and device scale must match exactly, since a shift moves pixels but cannot resize them;
    // both axes must have the asked scale.
    const bool sameFrame = transform.viewport().zoom() == last.transform.viewport().zoom() &&
                           transform.metrics() == last.transform.metrics() &&
                           deviceScale == last.deviceScaleX && deviceScale == last.deviceScaleY;
    if (!sameContent || !sameFrame)
        return std::nullopt;
    // How far the drawing moved on the device; kept only when that is a whole number of pixels, up to a
    // rounding far below what Cairo resolves.
    const AffineTransform2D now = transform.sceneToViewAffineTransform();
    const AffineTransform2D before = last.transform.sceneToViewAffineTransform();
    // At a device scale of 2, a pan from 100 to 100.5 view points gives dx = 1 and can be kept; at
    // a scale of 1 it gives 0.5 and cannot.
    const double dx = (now.tx.value() - before.tx.value()) * deviceScale;
    const double dy = (now.ty.value() - before.ty.value()) * deviceScale;
    const auto whole = [](double value) {
        return std::isfinite(value) && std::fabs(value) < 1e9 && std::fabs(value - std::round(value)) <= 1e-7;
    };
    if (!whole(dx) || !whole(dy))
        return std::nullopt;
    return LayerPixelShift{static_cast<std::int64_t>(std::round(dx)),
                           static_cast<std::int64_t>(std::round(dy))};
}

void StaticSceneView::paint(cairo_t* context, const Rect& bounds, const ViewportTransform& transform,
                            const CanvasProjection& projection) {
    paintFrame(context, bounds, {}, transform, projection);
}

void StaticSceneView::paintParts(cairo_t* context, const Rect& bounds, std::span<const Rect> parts,
                                 const ViewportTransform& transform, const CanvasProjection& projection) {
    paintFrame(context, bounds, parts, transform, projection);
}

void StaticSceneView::paintFrame(cairo_t* context, const Rect& bounds, std::span<const Rect> parts,
                                 const ViewportTransform& transform, const CanvasProjection& projection) {
    // The cache is emptied before the paint that reads it, and once for each new reset generation.
    if (projection.cacheResetGeneration() != lastConsumedResetGeneration_) {
        sceneCache_.removeAll();
        lastConsumedResetGeneration_ = projection.cacheResetGeneration();
    }
    sceneCache_.setExecutor(executor());
    const SceneBands::Options options = onCanvasThreads(banding, executor());
    std::optional<StaticScenePainter::KeptPixels> kept;
    // `painted_` still describes the previous frame here, the one whose pixels are kept; it must
    // be read before it is replaced below. Parts given without such a frame lead to a whole draw.
    if (!parts.empty() && painted_)
        kept = StaticScenePainter::KeptPixels{
            parts, StaticScenePainter::picture(painted_->bounds, painted_->transform)};
    const StaticScenePaint painted = StaticScenePainter::paint(
        {projection.snapshot(), projection.suppressedCommittedIDs(), projection.activeLabelOverrides(),
         projection.isGridVisible(), transform, bounds},
        sceneCache_, context, options, kept ? &*kept : nullptr);
    partialDrawCount_ += painted.drewParts;
    double scaleX = 1, scaleY = 1;
    cairo_surface_get_device_scale(cairo_get_target(context), &scaleX, &scaleY);
    const bool showsCommittedScene =
        projection.suppressedCommittedIDs().empty() && projection.activeLabelOverrides().empty();
    // Recorded after a partial draw as well, since kept and new pixels together make up the whole
    // frame. The suppression state is stored so that `keptPixelShift` refuses a frame that had
    // elements left out or labels overridden.
    painted_.emplace(Painted{projection.snapshot(), showsCommittedScene, projection.isGridVisible(),
                             projection.cacheResetGeneration(), transform, bounds, scaleX, scaleY});
}

namespace {

// The device pixels per view point of the context's surface.
double deviceScaleOf(cairo_t* context) {
    double scaleX = 1, scaleY = 1;
    cairo_surface_get_device_scale(cairo_get_target(context), &scaleX, &scaleY);
    return scaleX;
}

// Where a scene drawn under `toView` paints, in view points: its visual bounds grown by its widest stroke.
// Unknown when an element has no bounds or a stroke width is not finite.
LayerPaintedArea scenePaintedArea(const RenderScene& drawn, const AffineTransform2D& toView) {
    // Within no rectangle means known to paint nothing, which differs from the unknown results
    // below.
    if (drawn.elements.empty())
        return LayerPaintedArea::within(std::nullopt);
    // Visual bounds count half of every stroke; joins are round, so one more stroke width on top covers
    // caps and the hairline fallback with room to spare.
    double widestStroke = 0;
    for (const RenderElement& element : drawn.elements) {
        if (!element.visualBounds)
            return LayerPaintedArea::unknown();
        for (const RenderPrimitive& primitive : element.primitives)
            if (const RenderPathPrimitive* path = primitive.asPath(); path != nullptr && path->stroke) {
                // A NaN width would slip through `std::max` unnoticed, so it is caught first.
                if (!std::isfinite(path->stroke->width))
                    return LayerPaintedArea::unknown();
                widestStroke = std::max(widestStroke, path->stroke->width);
            }
    }
    const std::optional<Rect> content = RenderBounds::contentBounds(drawn);
    if (!content)
        return LayerPaintedArea::unknown();
    const std::optional<Rect> inView = RenderBounds::transformedBounds(*content, toView);
    // The stroke is in scene units and scaled to the view, plus one view point: a widest stroke of
    // 4 at a scale of 2 gives a margin of 9.
    const std::optional<Scalar> margin = Scalar::make(widestStroke * std::abs(toView.m11.value()) + 1);
    const std::optional<Rect> grown = inView && margin ? inView->expanded(*margin) : std::nullopt;
    if (!grown)
        return LayerPaintedArea::unknown();
    return LayerPaintedArea::within(grown);
}

} // namespace

// `paintedArea` and `paint` both come through here, so whichever runs first does the work and the
// other reads the result. The pointer refers to `prepared_` and holds until a later call replaces
// or resets it. Null means there is no preview to show.
const DraftSceneView::Prepared* DraftSceneView::prepare(const CanvasProjection& projection,
                                                        double deviceScale) {
    const std::optional<GesturePreview>& preview = projection.preview();
    if (!preview || preview->states.empty()) {
        // The gesture is over or empty, so its image and memo go too and cannot serve the next
        // one.
        prepared_.reset();
        moving_.clear();
        memo_.clear();
        return nullptr;
    }
    // The device scale is part of the key because the prepared image is made for that pixel
    // density.
    if (prepared_ && prepared_->generation == projection.draftGeneration() &&
        prepared_->deviceScale == deviceScale)
        return &*prepared_;
    prepared_.reset();
    Prepared next;
    next.generation = projection.draftGeneration();
    next.deviceScale = deviceScale;
    const ViewportTransform transform = projection.transform();
    std::vector<DraftSceneSource> sources =
        DraftScenePainter::sources(*preview, projection.committedBoundLabel());
    // An offset means the image already drawn can be copied to the new place, and building the
    // scene is skipped.
    next.offset =
        moving_.offsetFor(sources, transform, deviceScale, CanvasBackground::color(projection.snapshot()));
    if (!next.offset) {
        RenderScene built = DraftScenePainter::scene(sources, &memo_);
        const LayerPaintedArea area = scenePaintedArea(built, transform.sceneToViewAffineTransform());
        // A picture that cannot hold the whole preview is never copied at another offset: drawing it would
        // only cost a draw without the canvas's bands and threads.
        const Rect& view = transform.metrics().logicalBounds();
        const bool fitsTheView = MovingLayerImage::fitsWhole(view, area.bounds);
        // Three outcomes: a scene known to paint nothing leaves both `offset` and `direct` empty,
        // an image that holds the whole preview is copied, and anything else is kept as a scene
        // for direct drawing.
        if (area.isKnown && !area.bounds) {
            moving_.clear();
            next.area = area;
        } else if (fitsTheView &&
                   moving_.draw(built, std::move(sources), projection.snapshot(), transform, deviceScale,
                                area.bounds, onCanvasThreads(banding, executor()))) {
            next.offset = MovingLayerImage::Offset{};
        } else {
            moving_.clear();
            next.area = area;
            next.direct = std::move(built);
        }
    }
    if (next.offset)
        next.area = LayerPaintedArea::within(moving_.paintedArea(*next.offset));
    prepared_ = std::move(next);
    return &*prepared_;
}

void DraftSceneView::paint(cairo_t* context, const Rect&, const ViewportTransform& transform,
                           const CanvasProjection& projection) {
    // The scale comes from the surface; if it differs from the one `paintedArea` was asked with,
    // the preview is prepared anew.
    const Prepared* prepared = prepare(projection, deviceScaleOf(context));
    if (prepared == nullptr)
        return;
    if (prepared->offset) {
        moving_.composite(context, *prepared->offset, executor());
        return;
    }
    if (prepared->direct) {
        SceneBands::Options options = onCanvasThreads(banding, executor());
        // Pattern fills are laid over the whole view, as a draw that is not cut into bands lays them.
        options.picture = transform.metrics().logicalBounds();
        DraftScenePainter::paint(*prepared->direct, projection.snapshot(), transform, context, &options);
    }
}

LayerPaintedArea DraftSceneView::paintedArea(const CanvasProjection& projection, double deviceScale) {
    const Prepared* prepared = prepare(projection, deviceScale);
    if (prepared == nullptr)
        return LayerPaintedArea::within(std::nullopt);
    return prepared->area;
}

void InteractionView::paint(cairo_t* context, const Rect&, const ViewportTransform& transform,
                            const CanvasProjection& projection) {
    paintOverlays(context, transform, projection, true);
}

void InteractionView::paintOverlays(cairo_t* context, const ViewportTransform& transform,
                                    const CanvasProjection& projection, bool withTraces) {
    // Later painters draw over earlier ones, so the order here is the stacking: the group frame
    // lies lowest and the marquee on top.
    SelectionOverlayPainter::paintFocusedGroupFrame(projection.focusedGroupFrame(), context);
    ArrowBindingStubPainter::paint(projection.arrowBindingStub(), context);
    SelectionOverlayPainter::paintOutlines(projection.selectionPresentation().outlines, transform, context);
    // `measure` leaves the traces out and must therefore add their area itself.
    if (withTraces)
        SelectionOverlayPainter::paintTraces(projection.selectionPresentation().traces, context);
    SelectionHandlePainter::paint(projection.handleLayout(), projection.activeTransformAffordance(), context);
    ArrowBindingHintPainter::paint(projection.arrowBindingHint(), context);
    const std::optional<MarqueeSelection>& marquee = projection.marquee();
    MarqueeOverlayPainter::paint(marquee ? std::optional<Rect>(marquee->rect) : std::nullopt, transform,
                                 context);
}

LayerPaintedArea InteractionView::paintedArea(const CanvasProjection& projection, double deviceScale) {
    // Measuring replays the overlays, so the result is kept for as long as generation, transform
    // and device scale stay the same.
    if (measured_ && measured_->generation == projection.interactionGeneration() &&
        measured_->transform == projection.transform() && measured_->deviceScale == deviceScale)
        return measured_->area;
    const LayerPaintedArea area = measure(projection, deviceScale);
    measured_ = Measured{projection.interactionGeneration(), projection.transform(), deviceScale, area};
    return area;
}

LayerPaintedArea InteractionView::measure(const CanvasProjection& projection, double deviceScale) {
    // Null extents make the recording unbounded, so overlays that reach outside the view are
    // measured in full.
    cairo_surface_t* recording = cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, nullptr);
    cairo_surface_set_device_scale(recording, deviceScale, deviceScale);
    cairo_t* context = cairo_create(recording);
    // The traces are measured by their bounds: recording thousands of them would cost what drawing does.
    paintOverlays(context, projection.transform(), projection, false);
    cairo_destroy(context);
    double x = 0, y = 0, width = 0, height = 0;
    cairo_recording_surface_ink_extents(recording, &x, &y, &width, &height);
    // Read before the surface is released; after a failure the extents would say nothing.
    const bool failed = cairo_surface_status(recording) != CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(recording);
    if (failed)
        return LayerPaintedArea::unknown();
    std::optional<Rect> bounds;
    // No ink leaves `bounds` empty, which is not a failure. At a device scale of 2, extents from x
    // = 20 with a width of 100 become 10 and 50 view points.
    if (width > 0 && height > 0) {
        // The extents are in the recording's device pixels.
        bounds = Rect::make(x / deviceScale, y / deviceScale, width / deviceScale, height / deviceScale);
        if (!bounds)
            return LayerPaintedArea::unknown();
    }
    const std::vector<SelectionTrace>& traces = projection.selectionPresentation().traces;
    if (traces.empty())
        return LayerPaintedArea::within(bounds);
    const std::optional<Rect> traced = selectionTracesArea(traces);
    if (!traced) {
        // Traces without points paint nothing; a trace whose bounds are unknown could paint anywhere.
        for (const SelectionTrace& trace : traces)
            if (trace.shape && !trace.shape->paths.empty() && !trace.viewBounds())
                return LayerPaintedArea::unknown();
    }
    // From here on the overlays and the traces are joined; when one of them is empty, the other is
    // the answer.
    if (!traced)
        return LayerPaintedArea::within(bounds);
    if (!bounds)
        return LayerPaintedArea::within(traced);
    const double minX = std::min(bounds->minX().value(), traced->minX().value());
    const double minY = std::min(bounds->minY().value(), traced->minY().value());
    const double maxX = std::max(bounds->maxX().value(), traced->maxX().value());
    const double maxY = std::max(bounds->maxY().value(), traced->maxY().value());
    const std::optional<Rect> both = Rect::make(minX, minY, maxX - minX, maxY - minY);
    return both ? LayerPaintedArea::within(both) : LayerPaintedArea::unknown();
}

// How far a 1-point trace's ink reaches past its control points: a miter at Cairo's default limit of 10,
// and a pixel of antialiasing.
constexpr double traceReach = 10 * 0.5 + 1;

std::optional<Rect> selectionTracesArea(const std::vector<SelectionTrace>& traces) {
    // Starting from inverted infinities, the first trace with bounds sets all four edges; traces
    // without bounds are passed over.
    double minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
    for (const SelectionTrace& trace : traces)
        if (const std::optional<Rect> bounds = trace.viewBounds()) {
            minX = std::min(minX, bounds->minX().value());
            minY = std::min(minY, bounds->minY().value());
            maxX = std::max(maxX, bounds->maxX().value());
            maxY = std::max(maxY, bounds->maxY().value());
        }
    // Still inverted when no trace had bounds. Equal edges pass, so a straight horizontal or
    // vertical trace counts.
    if (!(maxX >= minX && maxY >= minY))
        return std::nullopt;
    // The reach is added on both sides: x from 10 to 30 with a reach of 6 gives a start of 4 and a
    // width of 20 + 12 = 32.
    return Rect::make(minX - traceReach, minY - traceReach, maxX - minX + 2 * traceReach,
                      maxY - minY + 2 * traceReach);
}

} // namespace vantiro
