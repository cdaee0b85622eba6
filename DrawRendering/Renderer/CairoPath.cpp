/*
 * Turns geometry commands into the flat array of headers and points that Cairo takes as a path.
 * One pass over the commands tracks the pen, raises quadratic curves to cubic ones and widens a
 * box around the points written. The result holds its own array and box, so adding it to a context
 * needs nothing more from the source.
 */
#include "DrawRendering/Renderer/CairoPath.hpp"

#include <algorithm>
#include <type_traits>

namespace vantiro {

namespace {

struct CairoPathBuilder {
    std::vector<cairo_path_data_t>& data;
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
    bool hasPoint = false;

    // The length counts the header itself: 2 for a move or line, 4 for a curve, 1 for a close.
    // Exactly length - 1 points must follow, or Cairo misreads the items after it.
    void header(cairo_path_data_type_t type, int length) {
        cairo_path_data_t item;
        item.header.type = type;
        item.header.length = length;
        data.push_back(item);
    }
    void point(double x, double y) {
        cairo_path_data_t item;
        item.point.x = x;
        item.point.y = y;
        data.push_back(item);
        // The first point sets the box outright; widening the initial zeros would pull the origin
        // into the box of a distant path.
        if (!hasPoint) {
            minX = maxX = x;
            minY = maxY = y;
            hasPoint = true;
            return;
        }
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
    }
};

} // namespace

CairoPath CairoPath::makePath(const GeometryPath& path) {
    CairoPath converted;
    converted.data_.reserve(path.commands.size() * 2 + 2);
    CairoPathBuilder builder{converted.data_};
    bool started = false;
    // Where the pen is and where the sub-path began: a quadratic curve's cubic control points need the
    // former, and a close moves the pen back to the latter.
    double currentX = 0, currentY = 0, startX = 0, startY = 0;
    using Verb = PathCommandList::Verb;
    path.commands.forEach([&](Verb verb, const Point* points) {
        if (verb == Verb::move) {
            started = true;
            currentX = startX = points[0].x.value();
            currentY = startY = points[0].y.value();
            builder.header(CAIRO_PATH_MOVE_TO, 2);
            builder.point(currentX, currentY);
            return;
        }
        if (!started)
            return;
        switch (verb) {
        case Verb::line:
            currentX = points[0].x.value();
            currentY = points[0].y.value();
            builder.header(CAIRO_PATH_LINE_TO, 2);
            builder.point(currentX, currentY);
            break;
        case Verb::quadraticCurve: {
            const double cx = points[0].x.value(), cy = points[0].y.value();
            const double ex = points[1].x.value(), ey = points[1].y.value();
            builder.header(CAIRO_PATH_CURVE_TO, 4);
            // Each cubic control point lies two thirds of the way from an end point to the
            // quadratic one: from (0, 0) over (3, 3) to (6, 0) they are (2, 2) and (4, 2). The pen
            // must hold the old position until these are written.
            builder.point(currentX + 2.0 / 3.0 * (cx - currentX), currentY + 2.0 / 3.0 * (cy - currentY));
            builder.point(ex + 2.0 / 3.0 * (cx - ex), ey + 2.0 / 3.0 * (cy - ey));
            builder.point(ex, ey);
            currentX = ex;
            currentY = ey;
            break;
        }
        case Verb::cubicCurve:
            builder.header(CAIRO_PATH_CURVE_TO, 4);
            builder.point(points[0].x.value(), points[0].y.value());
            builder.point(points[1].x.value(), points[1].y.value());
            currentX = points[2].x.value();
            currentY = points[2].y.value();
            builder.point(currentX, currentY);
            break;
        case Verb::move:
            break;
        case Verb::close:
            builder.header(CAIRO_PATH_CLOSE_PATH, 1);
            currentX = startX;
            currentY = startY;
            break;
        }
    });
    // Output begins with a move and its point, so without a point nothing was written and the
    // bounds stay absent.
    if (builder.hasPoint)
        converted.bounds_ =
            Rect::make(builder.minX, builder.minY, builder.maxX - builder.minX, builder.maxY - builder.minY);
    return converted;
}

void CairoPath::append(cairo_t* context) const {
    if (data_.empty())
        return;
    cairo_path_t path;
    path.status = CAIRO_STATUS_SUCCESS;
    // cairo_path_t wants a mutable pointer, but cairo_append_path only reads the items.
    path.data = const_cast<cairo_path_data_t*>(data_.data());
    path.num_data = static_cast<int>(data_.size());
    cairo_append_path(context, &path);
}

} // namespace vantiro
