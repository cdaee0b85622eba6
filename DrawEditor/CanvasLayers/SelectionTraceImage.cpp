/*
 * Keeps one image of a large selection's stroked traces and decides whether it can still stand for
 * them after a move. A caller asks offsetFor first: an offset goes on to composite and
 * paintedArea, and none means that draw must run again. The traces kept by draw are what offsetFor
 * compares with, so offsets count from the last draw and not from the last frame.
 */
#include "DrawEditor/CanvasLayers/SelectionTraceImage.hpp"

#include "DrawEditor/Painters/SelectionOverlayPainter.hpp"
#include "DrawRendering/Graphics/GraphicsContext.hpp"

#include <algorithm>
#include <cmath>

namespace vantiro {

namespace {

// In device pixels; absorbs the floating-point error of subtracting translations.
constexpr double sameOffsetTolerance = 1e-3;

// How far a 1-point trace's ink reaches past its control points: a miter at Cairo's default limit of 10,
// and a pixel of antialiasing.
constexpr double traceReach = 10 * 0.5 + 1;

// Exact on purpose: a copy can shift ink but not scale or turn it.
bool sameLinearPart(const AffineTransform2D& a, const AffineTransform2D& b) {
    return a.m11 == b.m11 && a.m12 == b.m12 && a.m21 == b.m21 && a.m22 == b.m22;
}

} // namespace

std::optional<Rect> selectionTracesArea(const std::vector<SelectionTrace>& traces) {
    // The inverted start survives when no trace has bounds, which the check after the loop reads
    // as no area.
    double minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
    for (const SelectionTrace& trace : traces)
        if (const std::optional<Rect> bounds = trace.viewBounds()) {
            minX = std::min(minX, bounds->minX().value());
            minY = std::min(minY, bounds->minY().value());
            maxX = std::max(maxX, bounds->maxX().value());
            maxY = std::max(maxY, bounds->maxY().value());
        }
    if (!(maxX >= minX && maxY >= minY))
        return std::nullopt;
    // Points spanning 10 to 30 on an axis give a start of 4 and a length of 32.
    return Rect::make(minX - traceReach, minY - traceReach, maxX - minX + 2 * traceReach,
                      maxY - minY + 2 * traceReach);
}

std::optional<MovingLayerImage::Offset>
SelectionTraceImage::offsetFor(const std::vector<SelectionTrace>& traces, double deviceScale,
                               bool rounds) const {
    if (!drawn_ || drawn_->deviceScale != deviceScale || drawn_->traces.size() != traces.size() ||
        traces.size() < minimumTraces)
        return std::nullopt;
    double offsetX = 0, offsetY = 0;
    for (std::size_t index = 0; index < traces.size(); ++index) {
        const SelectionTrace& was = drawn_->traces[index];
        const SelectionTrace& now = traces[index];
        if (!(was.id == now.id) || was.shape != now.shape ||
            !sameLinearPart(was.localToView, now.localToView))
            return std::nullopt;
        // View points become device pixels here: a move of 10.25 at scale 2 is 20.5.
        const double x = (now.localToView.tx.value() - was.localToView.tx.value()) * deviceScale;
        const double y = (now.localToView.ty.value() - was.localToView.ty.value()) * deviceScale;
        // The first trace sets the offset and the others are held to it, so small differences
        // cannot add up along the list.
        if (index == 0) {
            offsetX = x;
            offsetY = y;
        } else if (!(std::abs(x - offsetX) <= sameOffsetTolerance &&
                     std::abs(y - offsetY) <= sameOffsetTolerance)) {
            return std::nullopt;
        }
    }
    // The image holds nothing past this margin, so a longer move could bring traces into view that
    // it lacks. The negated test also turns away NaN.
    const double reach = MovingLayerImage::margin * deviceScale;
    if (!(std::abs(offsetX) <= reach && std::abs(offsetY) <= reach))
        return std::nullopt;
    // An offset of 20.5 becomes 21 when rounding is allowed and otherwise forces a redraw, being
    // half a pixel off.
    const MovingLayerImage::Offset offset{std::lround(offsetX), std::lround(offsetY)};
    if (!rounds && !(std::abs(offsetX - static_cast<double>(offset.x)) <= sameOffsetTolerance &&
                     std::abs(offsetY - static_cast<double>(offset.y)) <= sameOffsetTolerance))
        return std::nullopt;
    return offset;
}

bool SelectionTraceImage::draw(const std::vector<SelectionTrace>& traces, const Rect& view,
                               double deviceScale, Executor* executor) {
    // Dropped first, so that a failed draw leaves no old image for offsetFor to match.
    drawn_.reset();
    if (traces.size() < minimumTraces || !std::isfinite(deviceScale) || !(deviceScale > 0))
        return false;
    Drawn drawn{traces, deviceScale, 0, 0, std::nullopt, {}};
    const double margin = MovingLayerImage::margin;
    double minX = view.minX().value() - margin, minY = view.minY().value() - margin;
    double maxX = view.maxX().value() + margin, maxY = view.maxY().value() + margin;
    const std::optional<Rect> area = selectionTracesArea(traces);
    if (area) {
        // Trims the grown view to the ink: a view from 0 to 800 with traces from 700 to 2000 needs
        // only 700 to 1056.
        minX = std::max(minX, area->minX().value());
        minY = std::max(minY, area->minY().value());
        maxX = std::min(maxX, area->maxX().value());
        maxY = std::min(maxY, area->maxY().value());
    }
    const std::optional<Rect> covered =
        area && maxX > minX && maxY > minY ? Rect::make(minX, minY, maxX - minX, maxY - minY) : std::nullopt;
    // With no ink in reach the draw still succeeds without an image, and composite then paints
    // nothing.
    if (covered) {
        std::optional<Graphics::ImageSurface> image =
            MovingLayerImage::viewImage(*covered, deviceScale, drawn.x, drawn.y);
        if (!image)
            return false;
        {
            // The context lives only in this block, so it is gone before settle works on the
            // pixels.
            std::expected<Graphics::GraphicsContext, Graphics::GraphicsError> context =
                Graphics::GraphicsContext::make(*image);
            if (!context)
                return false;
            SelectionOverlayPainter::paintTraces(traces, context->raw());
        }
        drawn.tiles = MovingLayerImage::settle(*image, executor);
        drawn.image = std::move(*image);
    }
    drawn_ = std::move(drawn);
    ++drawCount_;
    return true;
}

void SelectionTraceImage::composite(cairo_t* context, MovingLayerImage::Offset offset,
                                    Executor* executor) const {
    if (drawn_ && drawn_->image)
        MovingLayerImage::copy(context, *drawn_->image, drawn_->x + offset.x, drawn_->y + offset.y, executor,
                               &drawn_->tiles);
}

std::optional<Rect> SelectionTraceImage::paintedArea(MovingLayerImage::Offset offset) const {
    if (!drawn_ || !drawn_->image)
        return std::nullopt;
    const double scale = drawn_->deviceScale;
    // Device pixels back to view points: a first pixel of 100 moved by 20 at scale 2 starts at 60.
    return Rect::make(static_cast<double>(drawn_->x + offset.x) / scale,
                      static_cast<double>(drawn_->y + offset.y) / scale, drawn_->image->width() / scale,
                      drawn_->image->height() / scale);
}

} // namespace vantiro
