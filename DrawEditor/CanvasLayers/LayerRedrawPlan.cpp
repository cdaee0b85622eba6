/*
 * Turns what a layer's image held and what the layer would paint now into a set of device pixels
 * to clear, move or draw. Layer bounds in view points are first scaled, padded and clipped to
 * pixels, and the decision then unites the old and new areas, moves the kept image, or falls back
 * to the whole image. An absent area means unknown and forces that fallback, while an empty one
 * means nothing is painted. The caller carries the plan out and passes its `next` record back with
 * the following frame.
 */
#include "DrawEditor/CanvasLayers/LayerRedrawPlan.hpp"

#include <QRectF>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace vantiro {

namespace LayerRedraw {

// With bounds starting at x 10, 20 wide, at scale 2, the padded pixels run from 18 to 62.
std::optional<QRect> paintedPixels(const LayerPaintedArea& area, double scale, QSize pixelSize) {
    if (!area.isKnown)
        return std::nullopt;
    if (!area.bounds)
        return QRect();
    const Rect& bounds = *area.bounds;
    const QRectF pixels(bounds.minX().value() * scale - 2, bounds.minY().value() * scale - 2,
                        bounds.width().value() * scale + 4, bounds.height().value() * scale + 4);
    // An area that is not finite counts as unknown, so the caller redraws everything.
    if (!std::isfinite(pixels.left()) || !std::isfinite(pixels.top()) || !std::isfinite(pixels.right()) ||
        !std::isfinite(pixels.bottom()))
        return std::nullopt;
    // Clipping comes before rounding to integers, so far-off content cannot overflow them.
    const QRectF clipped = pixels.intersected(QRectF(QPointF(0, 0), QSizeF(pixelSize)));
    if (clipped.isEmpty())
        return QRect();
    return clipped.toAlignedRect();
}

std::optional<QRect> repaintedPixels(CanvasLayerView& layer, const LayerImageRecord& record, bool imageFits,
                                     double scale, QSize pixelSize) {
    if (layer.fillsEveryPixel() || !imageFits || !record.paintedPixels)
        return std::nullopt;
    const std::optional<QRect> next = paintedPixels(layer.paintedArea(scale), scale, pixelSize);
    if (!next)
        return std::nullopt;
    // The old area belongs to the repaint because what was drawn there must disappear; an empty
    // side leaves the other unchanged.
    return record.paintedPixels->united(*next);
}

namespace {

// The move of a kept image that shows the frame, with what it uncovers; none when the image cannot be kept.
std::optional<LayerRedrawPlan> moved(CanvasLayerView& layer, const LayerImageRecord& record,
                                     const LayerRedrawFrame& frame, bool isCovered) {
    // The moved image is never cleared, so the layer must cover every pixel it draws.
    if (!record.holdsLastDraw || !isCovered)
        return std::nullopt;
    const std::optional<LayerPixelShift> shift = layer.keptPixelShift(frame.scale);
    const int width = frame.pixelSize.width(), height = frame.pixelSize.height();
    // Compared in 64 bits before the narrowing below; a move as large as the image would leave no
    // pixel to keep.
    if (!shift || std::llabs(shift->dx) >= width || std::llabs(shift->dy) >= height)
        return std::nullopt;
    const int dx = static_cast<int>(shift->dx), dy = static_cast<int>(shift->dy);
    LayerRedrawPlan result;
    result.shift = QPoint(dx, dy);
    result.next.holdsLastDraw = true;
    if (dx == 0 && dy == 0)
        return result;
    result.area = QRect(QPoint(0, 0), frame.pixelSize);
    result.paints = true;
    // At height 600, a `dy` of -5 uncovers rows 595 to 599.
    if (dy != 0)
        result.parts.push_back(dy > 0 ? QRect(0, 0, width, dy) : QRect(0, height + dy, width, -dy));
    if (dx != 0) {
        result.parts.push_back(dx > 0 ? QRect(0, 0, dx, height) : QRect(width + dx, 0, -dx, height));
        result.parts.push_back(dx > 0 ? QRect(width - 1, 0, 1, height) : QRect(0, 0, 1, height));
    }
    return result;
}

} // namespace

LayerRedrawPlan plan(CanvasLayerView& layer, const LayerImageRecord& record, const LayerRedrawFrame& frame) {
    const QRect whole(QPoint(0, 0), frame.pixelSize);
    const bool fillsEveryPixel = layer.fillsEveryPixel();
    const bool blank = layer.paintsNothing();
    // Where an overlay layer paints now; redrawn only over that and what it painted before when both are
    // known.
    std::optional<QRect> next;
    if (!fillsEveryPixel)
        next = blank ? std::optional<QRect>(QRect())
                     : paintedPixels(layer.paintedArea(frame.scale), frame.scale, frame.pixelSize);
    // After a refit the recorded pixels belong to another size or scale, so they cannot be united
    // with the new ones.
    const bool isRegional = !fillsEveryPixel && !frame.isRefit && record.paintedPixels && next;
    const QRect area = isRegional ? record.paintedPixels->united(*next).intersected(whole) : whole;
    // A layer that fills every pixel (with the source operator) needs no clearing, unless the view ends
    // inside a device pixel; a new image is cleared all the same.
    const bool isCovered = fillsEveryPixel && !frame.isNewImage &&
                           std::ceil(frame.width * frame.scale) == frame.width * frame.scale &&
                           std::ceil(frame.height * frame.scale) == frame.height * frame.scale;
    if (fillsEveryPixel && !frame.isNewImage && !frame.isRefit)
        if (std::optional<LayerRedrawPlan> kept = moved(layer, record, frame, isCovered))
            return *kept;
    // A new image's contents are unknown, whatever the record says.
    const bool wasBlank = record.isBlank && !frame.isNewImage;
    LayerRedrawPlan result;
    result.area = area;
    result.isRegional = isRegional;
    // A layer that has just become blank is still cleared once, though it paints nothing.
    result.clearsArea = !(blank && wasBlank && !isRegional) && !isCovered && !area.isEmpty();
    result.paints = !blank && !area.isEmpty();
    result.next = {blank, next, fillsEveryPixel && result.paints && !isRegional};
    return result;
}

void movePixels(unsigned char* bits, std::ptrdiff_t bytesPerLine, int width, int height, QPoint shift) {
    const int dx = shift.x(), dy = shift.y();
    if ((dx == 0 && dy == 0) || std::abs(dx) >= width || std::abs(dy) >= height)
        return;
    // Four bytes per pixel: at width 10 and `dx` 3, 28 bytes go from offset 0 to offset 12.
    const std::size_t length = static_cast<std::size_t>(width - std::abs(dx)) * 4;
    const std::ptrdiff_t to = std::max(dx, 0) * 4, from = std::max(-dx, 0) * 4;
    // Rows are taken before they are overwritten: bottom up when the pixels move down.
    for (int step = 0; step < height - std::abs(dy); ++step) {
        const int row = dy > 0 ? height - 1 - step : step;
        // On a purely sideways move source and destination overlap within one row, which memcpy
        // would not allow.
        std::memmove(bits + row * bytesPerLine + to, bits + (row - dy) * bytesPerLine + from, length);
    }
}

} // namespace LayerRedraw

} // namespace vantiro
