#include "DrawEditor/CanvasLayers/LayerRedrawPlan.hpp"

#include <QRectF>

#include <cmath>

namespace vantiro {

namespace LayerRedraw {

std::optional<QRect> paintedPixels(const LayerPaintedArea& area, double scale, QSize pixelSize) {
    if (!area.isKnown)
        return std::nullopt;
    if (!area.bounds)
        return QRect();
    const Rect& bounds = *area.bounds;
    const QRectF pixels(bounds.minX().value() * scale - 2, bounds.minY().value() * scale - 2,
                        bounds.width().value() * scale + 4, bounds.height().value() * scale + 4);
    if (!std::isfinite(pixels.left()) || !std::isfinite(pixels.top()) || !std::isfinite(pixels.right()) ||
        !std::isfinite(pixels.bottom()))
        return std::nullopt;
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
    return record.paintedPixels->united(*next);
}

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
    const bool isRegional = !fillsEveryPixel && !frame.isRefit && record.paintedPixels && next;
    const QRect area = isRegional ? record.paintedPixels->united(*next).intersected(whole) : whole;
    // A layer that fills every pixel (with the source operator) needs no clearing, unless the view ends
    // inside a device pixel; a new image is cleared all the same.
    const bool isCovered = fillsEveryPixel && !frame.isNewImage &&
                           std::ceil(frame.width * frame.scale) == frame.width * frame.scale &&
                           std::ceil(frame.height * frame.scale) == frame.height * frame.scale;
    const bool wasBlank = record.isBlank && !frame.isNewImage;
    LayerRedrawPlan result;
    result.area = area;
    result.isRegional = isRegional;
    result.clearsArea = !(blank && wasBlank && !isRegional) && !isCovered && !area.isEmpty();
    result.paints = !blank && !area.isEmpty();
    result.next = {blank, next};
    return result;
}

} // namespace LayerRedraw

} // namespace vantiro
