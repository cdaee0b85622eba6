/*
 * Paints the background, the dot grid and the prepared scene into a Cairo context, either as one
 * whole layer or as separate clipped parts around pixels that are already there. `paint` prepares
 * the scene, drops suppressed elements, and asks `partsToDraw` which rectangles need ink; without
 * an answer it draws the whole layer. `PixelMapping` ties these steps together: rectangles are
 * widened on the device's pixel grid and turned back into view points before they clip. The
 * background and grid go along as an underlay handed to `SceneBands`.
 */
#include "DrawEditor/Canvas/StaticScenePainter.hpp"

#include "DrawEditor/Canvas/AdaptiveGrid.hpp"
#include "DrawEditor/Canvas/CanvasBackground.hpp"
#include "DrawRendering/Graphics/GraphicsContext.hpp"
#include "DrawRendering/Queries/RenderBounds.hpp"
#include "DrawRendering/Renderer/CairoDeviceClipping.hpp"
#include "DrawRendering/Renderer/CairoRenderer.hpp"
#include "DrawRendering/Telemetry/RenderTelemetry.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

namespace vantiro {

namespace {

void fillBackground(cairo_t* context, const Rect& bounds, const RenderColor& color) {
    Graphics::GraphicsStateGuard guard(context);
    cairo_set_source_rgba(context, color.red, color.green, color.blue, color.alpha);
    // Replaces what was there, so that a transparent canvas colour leaves the layer transparent.
    cairo_set_operator(context, CAIRO_OPERATOR_SOURCE);
    // Cairo's save and restore leave the path alone, so a path left by an earlier caller is
    // dropped before the rectangle is added.
    cairo_new_path(context);
    cairo_rectangle(context, bounds.minX().value(), bounds.minY().value(), bounds.width().value(),
                    bounds.height().value());
    cairo_fill(context);
}

// The prepared scene less the suppressed elements, in order; the omissions stay.
RenderScene withoutSuppressed(const RenderScene& scene, const std::unordered_set<ElementID>& suppressed) {
    RenderScene filtered;
    filtered.elements.reserve(scene.elements.size());
    for (const RenderElement& element : scene.elements)
        if (!suppressed.contains(element.id))
            filtered.elements.push_back(element);
    filtered.omissions = scene.omissions;
    return filtered;
}

// How the context maps its user space onto its surface's pixels, along each axis (the canvas never turns).
struct PixelMapping {
    double scaleX = 1, scaleY = 1, offsetX = 0, offsetY = 0;

    // The user matrix applies first, then the surface's device scale and offset; the offset is
    // already in pixels and is not scaled. With a translation of 10 and a device scale of 2, user
    // x = 5 lands on pixel 5 * 2 + 20 = 30, and `userX(30)` gives 5 again.
    static PixelMapping of(cairo_t* context) {
        cairo_matrix_t matrix;
        cairo_get_matrix(context, &matrix);
        double scaleX = 1, scaleY = 1, offsetX = 0, offsetY = 0;
        cairo_surface_t* surface = cairo_get_target(context);
        cairo_surface_get_device_scale(surface, &scaleX, &scaleY);
        cairo_surface_get_device_offset(surface, &offsetX, &offsetY);
        return {matrix.xx * scaleX, matrix.yy * scaleY, matrix.x0 * scaleX + offsetX,
                matrix.y0 * scaleY + offsetY};
    }
    double pixelX(double x) const { return x * scaleX + offsetX; }
    double pixelY(double y) const { return y * scaleY + offsetY; }
    double userX(double pixel) const { return (pixel - offsetX) / scaleX; }
    double userY(double pixel) const { return (pixel - offsetY) / scaleY; }
};

// A lattice line through the scene's x = 0, so that the columns move with the drawing under a pan.
std::optional<std::int64_t> columnOrigin(const PixelMapping& mapping, const AffineTransform2D& sceneToView) {
    const double origin = std::round(mapping.pixelX(sceneToView.tx.value()));
    // Up to 4.0e15 a double still holds whole numbers exactly, so the cast loses nothing. On no
    // result `paint` turns the columns off.
    if (!std::isfinite(origin) || std::fabs(origin) > 4.0e15)
        return std::nullopt;
    return static_cast<std::int64_t>(origin);
}

bool hasPatternFill(const RenderElement& element) {
    for (const RenderPrimitive& primitive : element.primitives)
        if (const RenderPathPrimitive* path = primitive.asPath();
            path != nullptr && path->fill && !path->fill->pattern.isSolid())
            return true;
    return false;
}

bool encloses(const Rect& outer, const Rect& inner) {
    return outer.minX() <= inner.minX() && outer.minY() <= inner.minY() && inner.maxX() <= outer.maxX() &&
           inner.maxY() <= outer.maxY();
}

} // namespace

// One view point in from every side: inside the picture the bands lay pattern fills over, whatever rounding
// the mapping takes.
std::optional<Rect> StaticScenePainter::picture(const Rect& bounds, const ViewportTransform& transform) {
    // The corners are pulled in before the mapping, so the inset is in view points at any zoom:
    // bounds 800 wide at zoom 2 give (800 - 2) / 2 = 399 scene units. A corner that cannot be
    // mapped gives no picture, and `partsToDraw` then treats no pattern fill as kept.
    const std::optional<Point> inFirst = Point::make(bounds.minX().value() + 1, bounds.minY().value() + 1);
    const std::optional<Point> inLast = Point::make(bounds.maxX().value() - 1, bounds.maxY().value() - 1);
    const std::optional<Point> first = inFirst ? transform.viewToScene(*inFirst) : std::nullopt;
    const std::optional<Point> last = inLast ? transform.viewToScene(*inLast) : std::nullopt;
    if (!first || !last)
        return std::nullopt;
    return Rect::make(first->x.value(), first->y.value(), last->x.value() - first->x.value(),
                      last->y.value() - first->y.value());
}

namespace {

// The part widened to whole pixels, and its left and right to the banding's columns, within the bounds.
std::optional<Rect> onColumns(const Rect& part, const Rect& bounds, const PixelMapping& mapping,
                              const SceneBands::Options& banding) {
    // Rounded outward, so that the clip falls on pixel edges and no half-covered edge pixel blends
    // with kept ones.
    double left = std::floor(mapping.pixelX(part.minX().value()));
    double right = std::ceil(mapping.pixelX(part.maxX().value()));
    if (banding.columnWidth > 0) {
        const double width = banding.columnWidth;
        const double origin = static_cast<double>(banding.columnOrigin);
        // With columns 64 wide from origin 10, pixels 100 to 150 become 10 + 1 * 64 = 74 and 10 +
        // 3 * 64 = 202. Floor and ceil also hold left of the origin, where the quotient is
        // negative.
        left = origin + std::floor((left - origin) / width) * width;
        right = origin + std::ceil((right - origin) / width) * width;
    }
    // Clamped after the widening, since a column may reach past the layer's edge.
    left = std::max(left, std::floor(mapping.pixelX(bounds.minX().value())));
    right = std::min(right, std::ceil(mapping.pixelX(bounds.maxX().value())));
    const double top = std::max(std::floor(mapping.pixelY(part.minY().value())),
                                std::floor(mapping.pixelY(bounds.minY().value())));
    const double bottom = std::min(std::ceil(mapping.pixelY(part.maxY().value())),
                                   std::ceil(mapping.pixelY(bounds.maxY().value())));
    // Written as negations so that a NaN edge also gives no part; a part outside the bounds ends
    // here too.
    if (!(right > left) || !(bottom > top))
        return std::nullopt;
    const double minX = mapping.userX(left), minY = mapping.userY(top);
    return Rect::make(minX, minY, mapping.userX(right) - minX, mapping.userY(bottom) - minY);
}

// The parts to draw around kept pixels, on the columns: the given ones, and wherever an element shows whose
// pixels depend on where the view stands. None when an element's pixels cannot be kept at all: the whole
// layer is drawn. `boundsInView` receives each element's bounds in view points.
std::optional<std::vector<Rect>> partsToDraw(const StaticScenePainter::Input& input,
                                             const StaticScenePainter::KeptPixels& keptPixels,
                                             const RenderScene& scene, const PixelMapping& mapping,
                                             const SceneBands::Options& banding,
                                             std::vector<Rect>& boundsInView) {
    // A pattern fill is kept when its whole box lay inside the picture at the earlier draw and
    // lies inside it now, hence the intersection. Without either picture, each patterned element
    // that shows is drawn again.
    const std::optional<Rect> shown = StaticScenePainter::picture(input.bounds, input.transform);
    const std::optional<Rect> kept =
        keptPixels.picture && shown ? keptPixels.picture->intersection(*shown) : std::nullopt;
    const AffineTransform2D toView = input.transform.sceneToViewAffineTransform();
    std::vector<Rect> parts;
    for (const Rect& part : keptPixels.parts)
        if (const std::optional<Rect> aligned = onColumns(part, input.bounds, mapping, banding))
            parts.push_back(*aligned);
    for (const RenderElement& element : scene.elements) {
        // Leaving early leaves `boundsInView` incomplete, which does no harm as the whole-layer
        // draw does not read it.
        if (!element.visualBounds)
            return std::nullopt;
        const std::optional<Rect> inView = RenderBounds::transformedBounds(*element.visualBounds, toView);
        if (!inView)
            return std::nullopt;
        // One entry for each element in scene order, since `partScene` pairs the two lists by
        // index.
        boundsInView.push_back(*inView);
        // Beyond these the renderer cuts paths to the drawn area itself, wherever that lies.
        const double limit = CairoDeviceClipping::safeDeviceCoordinate / 2;
        // Tested in device pixels, at half the renderer's limit; the negated comparison also
        // refuses NaN.
        const double corners[4] = {
            mapping.pixelX(inView->minX().value()), mapping.pixelY(inView->minY().value()),
            mapping.pixelX(inView->maxX().value()), mapping.pixelY(inView->maxY().value())};
        for (const double corner : corners)
            if (!(std::fabs(corner) <= limit))
                return std::nullopt;
        // A pattern fill's lines are laid over the part of its box the view shows.
        if (hasPatternFill(element) && !(kept && encloses(*kept, *element.visualBounds)))
            if (const std::optional<Rect> part = onColumns(*inView, input.bounds, mapping, banding))
                parts.push_back(*part);
    }
    // An empty list differs from no result: `paint` then draws nothing and the kept pixels stand.
    return parts;
}

// The elements that can show in a part, in order: a part's draw need not look at the others.
RenderScene partScene(const RenderScene& scene, const std::vector<Rect>& boundsInView, const Rect& part) {
    RenderScene shown;
    // One view point of slack on each side; an element that merely touches the widened part is
    // taken. One too many costs time, one too few would leave a gap.
    const double minX = part.minX().value() - 1, minY = part.minY().value() - 1;
    const double maxX = part.maxX().value() + 1, maxY = part.maxY().value() + 1;
    for (std::size_t index = 0; index < scene.elements.size(); ++index) {
        const Rect& bounds = boundsInView[index];
        if (bounds.maxX().value() >= minX && bounds.minX().value() <= maxX && bounds.maxY().value() >= minY &&
            bounds.minY().value() <= maxY)
            shown.elements.push_back(scene.elements[index]);
    }
    return shown;
}

} // namespace

// `kept` may be null, meaning a whole draw. Otherwise the context must already hold the earlier
// pixels in their new place, since the area outside the parts is left as it is.
StaticScenePaint StaticScenePainter::paint(const Input& input, RenderSceneCache& cache, cairo_t* context,
                                           const SceneBands::Options& banding, const KeptPixels* kept) {
    const RenderColor background = CanvasBackground::color(input.snapshot);
    SceneBands::Options bandsWithUnderlay = banding;
    // Captures locals by reference, so the underlay must not be called after `paint` returns.
    bandsWithUnderlay.underlay = [&](cairo_t* target) {
        fillBackground(target, input.bounds, background);
        if (input.isGridVisible) {
            const CanvasBackground::DotColors dots = CanvasBackground::dotColors(background);
            AdaptiveGrid::draw(input.snapshot.settings.gridSize, input.transform, dots.simple,
                               dots.emphasized, target);
        }
    };
    const PixelMapping mapping = PixelMapping::of(context);
    const AffineTransform2D sceneToView = input.transform.sceneToViewAffineTransform();
    // An origin in the caller's options is overwritten, so that the columns stay fixed to the
    // scene; a width of 0 makes `onColumns` widen to whole pixels alone.
    if (banding.columnWidth > 0) {
        if (const std::optional<std::int64_t> origin = columnOrigin(mapping, sceneToView))
            bandsWithUnderlay.columnOrigin = *origin;
        else
            bandsWithUnderlay.columnWidth = 0;
    }

    RenderTelemetry::Interval preparing = RenderTelemetry::beginScenePreparation();
    StaticScenePaint result;
    result.preparation =
        cache.prepare(input.snapshot, input.transform.visibleSceneRect(), input.labelOverrides);
    RenderTelemetry::endScenePreparation(preparing, result.preparation.statistics);

    RenderTelemetry::Interval rendering = RenderTelemetry::beginStaticViewportRender();
    const RenderCanvasBackgroundPolicy policy = RenderCanvasBackgroundPolicy::opaque(background);
    std::optional<RenderScene> filtered;
    // `result.preparation` keeps the unfiltered scene for the caller. `drawn` refers to one of the
    // two scenes without copying, so both must stay in place until the drawing ends.
    if (!input.suppressedIDs.empty())
        filtered = withoutSuppressed(result.preparation.scene, input.suppressedIDs);
    const RenderScene& drawn = filtered ? *filtered : result.preparation.scene;
    std::vector<Rect> boundsInView;
    const std::optional<std::vector<Rect>> parts =
        kept == nullptr ? std::nullopt
                        : partsToDraw(input, *kept, drawn, mapping, bandsWithUnderlay, boundsInView);
    if (!parts) {
        result.report = SceneBands::render(drawn, context, sceneToView, policy, bandsWithUnderlay);
    } else {
        // Every part lays pattern fills over the whole picture, as a draw of the whole layer does.
        double minX = 0, minY = 0, maxX = 0, maxY = 0;
        // Read before a part is clipped: afterwards the extents would be the part's own, and
        // pattern lines laid over them could miss the kept ones beside them.
        cairo_clip_extents(context, &minX, &minY, &maxX, &maxY);
        bandsWithUnderlay.picture = Rect::make(minX, minY, maxX - minX, maxY - minY);
        result.drewParts = true;
        for (const Rect& part : *parts) {
            // A Cairo clip can only shrink the one before it, so each part needs its own saved
            // state; without the restore the second part would be cut to its overlap with the
            // first.
            Graphics::GraphicsStateGuard guard(context);
            cairo_new_path(context);
            cairo_rectangle(context, part.minX().value(), part.minY().value(), part.width().value(),
                            part.height().value());
            cairo_clip(context);
            const RenderReport report = SceneBands::render(partScene(drawn, boundsInView, part), context,
                                                           sceneToView, policy, bandsWithUnderlay);
            // An element that shows in two parts is counted in both, so these sums may exceed the
            // number of elements.
            result.report.drawnElements += report.drawnElements;
            result.report.skippedElements += report.skippedElements;
            result.report.issues.insert(result.report.issues.end(), report.issues.begin(),
                                        report.issues.end());
        }
    }
    RenderTelemetry::endStaticViewportRender(rendering, result.report.drawnElements,
                                             result.report.skippedElements,
                                             static_cast<std::int64_t>(result.report.issues.size()));
    return result;
}

} // namespace vantiro
