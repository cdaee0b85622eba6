/*
 * Strokes the selection overlay onto a Cairo context in view coordinates. Outlines are mapped from
 * their geometry through the viewport transform here, while traces and the group frame arrive
 * already in view coordinates. Each of the three painters returns early when it has nothing to
 * draw, then holds its own GraphicsStateGuard and sets its own pen, so none relies on a pen left
 * by another. Both paint overloads end in paintOutlines and paintTraces; the focused group's frame
 * is not part of them and needs its own call.
 */
#include "DrawEditor/Painters/SelectionOverlayPainter.hpp"

#include "DrawEditor/Painters/SelectionAccentColor.hpp"
#include "DrawRendering/Graphics/GraphicsContext.hpp"
#include "DrawRendering/Renderer/CairoPath.hpp"

namespace vantiro {

namespace {

// Builds the path and leaves the stroke to the caller. Starting a new path drops whatever the
// context still held, and closing it gives the last corner a mitred join like the others instead
// of two line ends.
void overlayPolygon(cairo_t* context, const std::array<Point, 4>& corners) {
    cairo_new_path(context);
    cairo_move_to(context, corners[0].x.value(), corners[0].y.value());
    for (std::size_t index = 1; index < corners.size(); ++index)
        cairo_line_to(context, corners[index].x.value(), corners[index].y.value());
    cairo_close_path(context);
}

} // namespace

int SelectionOverlayPainter::paintOutlines(const std::vector<SelectionOutline>& outlines,
                                           const ViewportTransform& transform, cairo_t* context) {
    if (outlines.empty())
        return 0;
    Graphics::GraphicsStateGuard guard(context);
    SelectionAccentColor::setSource(context, SelectionAccentColor::color(1.0));
    cairo_set_line_width(context, 1.0);
    cairo_set_line_join(context, CAIRO_LINE_JOIN_MITER);
    int count = 0;
    for (const SelectionOutline& outline : outlines) {
        const std::optional<std::array<Point, 4>> corners = viewFrameCorners(outline.geometry, transform);
        // An outline without view corners is skipped and not counted, so the result can be smaller
        // than outlines.size().
        if (!corners)
            continue;
        overlayPolygon(context, *corners);
        cairo_stroke(context);
        ++count;
    }
    return count;
}

int SelectionOverlayPainter::paintTraces(const std::vector<SelectionTrace>& traces, cairo_t* context) {
    if (traces.empty())
        return 0;
    Graphics::GraphicsStateGuard guard(context);
    SelectionAccentColor::setSource(context, SelectionAccentColor::color(1.0));
    cairo_set_line_width(context, 1.0);
    cairo_set_line_join(context, CAIRO_LINE_JOIN_MITER);
    cairo_set_line_cap(context, CAIRO_LINE_CAP_BUTT);
    // A dash count of 0 turns dashing off, so a pattern already set on the context cannot break up
    // the traces.
    cairo_set_dash(context, nullptr, 0, 0.0);
    // Traces wholly outside the clip are skipped before Cairo builds their strokes: with thousands selected
    // most lie off the view. A miter reaches at most the limit times half the line width past its corner.
    double clipX1 = 0, clipY1 = 0, clipX2 = 0, clipY2 = 0;
    cairo_clip_extents(context, &clipX1, &clipY1, &clipX2, &clipY2);
    // With Cairo's default miter limit of 10 this is 10 * 0.5 + 1 = 6: a trace ending 7 units left
    // of the clip is skipped, one ending 5 units left of it is still stroked.
    const double reach = cairo_get_miter_limit(context) * 0.5 + 1;
    // Cairo reports all-zero extents for an empty clip; culling is then off and the traces are
    // stroked as usual.
    const bool culls = clipX2 > clipX1 && clipY2 > clipY1;
    // A trace without bounds is not treated as outside, so it gets stroked.
    const auto outsideClip = [&](const SelectionTrace& trace) {
        const std::optional<Rect> bounds = trace.viewBounds();
        return bounds &&
               !(bounds->maxX().value() + reach >= clipX1 && bounds->minX().value() - reach <= clipX2 &&
                 bounds->maxY().value() + reach >= clipY1 && bounds->minY().value() - reach <= clipY2);
    };
    for (const SelectionTrace& trace : traces) {
        if (culls && outsideClip(trace))
            continue;
        cairo_new_path(context);
        for (const GeometryPath& path : trace.viewPaths())
            CairoPath::makePath(path).append(context);
        cairo_stroke(context);
    }
    // Culled traces are counted too, so the result does not depend on the clip.
    return static_cast<int>(traces.size());
}

bool SelectionOverlayPainter::paintFocusedGroupFrame(const std::optional<SelectionGroupFrameOutline>& frame,
                                                     cairo_t* context) {
    if (!frame)
        return false;
    Graphics::GraphicsStateGuard guard(context);
    SelectionAccentColor::setSource(context, SelectionAccentColor::color(0.4));
    cairo_set_line_width(context, 1.0);
    cairo_set_line_join(context, CAIRO_LINE_JOIN_MITER);
    static constexpr double dash[2] = {4.0, 3.0};
    // The pattern starts at the first corner and runs on round the closed frame with a period of
    // 7, so a corner may fall into a gap.
    cairo_set_dash(context, dash, 2, 0.0);
    overlayPolygon(context, frame->viewCorners());
    cairo_stroke(context);
    return true;
}

int SelectionOverlayPainter::paint(const SelectionPresentation& presentation,
                                   const ViewportTransform& transform, cairo_t* context) {
    return paintOutlines(presentation.outlines, transform, context) +
           paintTraces(presentation.traces, context);
}

int SelectionOverlayPainter::paint(const SceneSnapshot& snapshot,
                                   const std::optional<GesturePreview>& preview,
                                   const std::unordered_set<ElementID>& selection,
                                   const ViewportTransform& transform, cairo_t* context) {
    // Traces carry view paths while outlines are mapped only when painted, so both calls need the
    // same transform to line up.
    return paint(SelectionPresentation::make(snapshot, preview, selection, transform, {}), transform,
                 context);
}

} // namespace vantiro
