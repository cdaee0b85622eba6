/*
 * Maps a scene rectangle to view points and draws it as a faint fill under a full-strength
 * outline. The overload taking a marquee unwraps its rectangle and passes it to the one taking a
 * bare rectangle, which draws nothing when viewRect gives none.
 */
#include "DrawEditor/Painters/MarqueeOverlayPainter.hpp"

#include "DrawEditor/Painters/OverlayDrawing.hpp"
#include "DrawEditor/Painters/SelectionAccentColor.hpp"
#include "DrawRendering/Graphics/GraphicsContext.hpp"

namespace vantiro {

// The size is the difference of the two mapped corners: a transform that doubles and then adds 10
// takes (5, 5) and (20, 15) to (20, 20) and (50, 40), a rectangle of 30 by 20.
std::optional<Rect> MarqueeOverlayPainter::viewRect(const Rect& sceneRect,
                                                    const ViewportTransform& transform) {
    const std::optional<Point> minimum = transform.sceneToView(Point{sceneRect.minX(), sceneRect.minY()});
    const std::optional<Point> maximum = transform.sceneToView(Point{sceneRect.maxX(), sceneRect.maxY()});
    if (!minimum || !maximum)
        return std::nullopt;
    return Rect::make(minimum->x.value(), minimum->y.value(), maximum->x.value() - minimum->x.value(),
                      maximum->y.value() - minimum->y.value());
}

bool MarqueeOverlayPainter::paint(const std::optional<MarqueeSelection>& marquee,
                                  const ViewportTransform& transform, cairo_t* context) {
    return paint(marquee ? std::optional<Rect>(marquee->rect) : std::nullopt, transform, context);
}

bool MarqueeOverlayPainter::paint(const std::optional<Rect>& sceneRect, const ViewportTransform& transform,
                                  cairo_t* context) {
    if (!sceneRect)
        return false;
    const std::optional<Rect> rect = viewRect(*sceneRect, transform);
    if (!rect)
        return false;
    Graphics::GraphicsStateGuard guard(context);
    const double x = rect->minX().value(), y = rect->minY().value();
    const double width = rect->width().value(), height = rect->height().value();
    SelectionAccentColor::setSource(context, SelectionAccentColor::color(0.2));
    OverlayDrawing::addRectangle(context, x, y, width, height);
    cairo_fill(context);
    SelectionAccentColor::setSource(context, SelectionAccentColor::color(1.0));
    cairo_set_line_width(context, 1.0);
    cairo_set_line_join(context, CAIRO_LINE_JOIN_MITER);
    // The path is built again because cairo_fill clears it, and stroked after the fill so that the
    // tint does not cover the outline's inner half.
    OverlayDrawing::addRectangle(context, x, y, width, height);
    cairo_stroke(context);
    return true;
}

} // namespace vantiro
