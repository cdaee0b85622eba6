/*
 * Tests first and fits second. contentBounds collects rectangles from a snapshot; choose compares
 * them with what the initial viewport shows, and only when none meets it joins them into one
 * rectangle for fitting. There the tighter axis sets the zoom, and the origin is worked back from
 * the content's centre. A step without a value makes choose fall back to the initial viewport.
 */
#include "DrawEditor/Viewport/OpeningViewport.hpp"

#include "DrawEditor/Viewport/ViewportTransform.hpp"
#include "DrawEditor/Viewport/ZoomPolicy.hpp"
#include "DrawModel/Element/Bounds/ElementBounds.hpp"

#include <algorithm>
#include <cmath>

namespace vantiro {

namespace OpeningViewport {

namespace {

// Edges count: a line lying along the visible rectangle's edge shows.
bool meets(const Rect& a, const Rect& b) {
    return a.minX().value() <= b.maxX().value() && b.minX().value() <= a.maxX().value() &&
           a.minY().value() <= b.maxY().value() && b.minY().value() <= a.maxY().value();
}

// The room the content has along one axis of the view: the margin is given up before the view gets
// smaller than it.
double room(double extent) {
    // The margin of 24 puts the switch at 96: an extent of 200 leaves 152, while 96 stays 96.
    return extent > 4 * margin ? extent - 2 * margin : extent;
}

} // namespace

std::vector<Rect> contentBounds(const SceneSnapshot& snapshot) {
    std::vector<Rect> bounds;
    for (const Element& element : snapshot.elements) {
        if (element.common().isDeleted)
            continue;
        const auto rect = ElementBounds::bounds(element);
        // The result is wrapped twice, and an element missing either layer is skipped.
        if (rect && *rect)
            bounds.push_back(**rect);
    }
    return bounds;
}

Viewport choose(const std::vector<Rect>& content, const CanvasMetrics& metrics) {
    const Viewport& initial = Viewport::initial();
    if (content.empty())
        return initial;
    const std::optional<Rect> visible = ViewportTransform(initial, metrics).visibleSceneRect();
    if (!visible)
        return initial;
    if (std::any_of(content.begin(), content.end(), [&](const Rect& rect) { return meets(rect, *visible); }))
        return initial;
    std::optional<Rect> all = content.front();
    for (const Rect& rect : content) {
        all = all->unionWith(rect);
        // A union can have no value, so it is tested before the next round dereferences it.
        if (!all)
            return initial;
    }
    return fitting(*all, metrics).value_or(initial);
}

std::optional<Viewport> fitting(const Rect& content, const CanvasMetrics& metrics) {
    const Rect& view = metrics.logicalBounds();
    const double viewWidth = view.width().value();
    const double viewHeight = view.height().value();
    if (!(viewWidth > 0) || !(viewHeight > 0))
        return std::nullopt;
    double zoom = ZoomPolicy::actualSize;
    const double width = content.width().value();
    const double height = content.height().value();
    // A vertical line has width 0; skipping the division lets the height alone decide. In a view
    // of 800 by 600, content of 1504 by 300 gives 752 / 1504 = 0.5 here, and the height's 1.84
    // then changes nothing.
    if (width > 0)
        zoom = std::min(zoom, room(viewWidth) / width);
    if (height > 0)
        zoom = std::min(zoom, room(viewHeight) / height);
    // Very large content can have its zoom raised to 0.1 here; it then stays centred but reaches
    // beyond the view.
    const std::optional<Scalar> clamped = ZoomPolicy::clamp(zoom);
    const std::optional<Point> centre = content.center();
    if (!clamped || !centre)
        return std::nullopt;
    // The centre of the view shows the centre of the content.
    const double x = centre->x.value() - viewWidth / 2 / clamped->value();
    const double y = centre->y.value() - viewHeight / 2 / clamped->value();
    const std::optional<Point> origin = Point::make(x, y);
    if (!origin)
        return std::nullopt;
    return Viewport::make(*origin, *clamped);
}

} // namespace OpeningViewport

} // namespace vantiro
