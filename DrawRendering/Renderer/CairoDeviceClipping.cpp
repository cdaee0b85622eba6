/*
 * Cuts paths to a device-space box and puts the result on a Cairo context as straight-edged
 * polylines. fillPolygons and strokePieces both start from deviceContours, which maps the path
 * through the context's current matrix and flattens it. Fills are then cut as closed polygons
 * against the four sides, strokes segment by segment into runs that remember their distance along
 * the path. append adds either result to the current path.
 */
#include "DrawRendering/Renderer/CairoDeviceClipping.hpp"

#include "DrawGeometry/GeometryPathHitTester.hpp"

#include <algorithm>
#include <cmath>

namespace vantiro {

namespace CairoDeviceClipping {

namespace {

// Device pixels a flattened curve may stray from the true one.
constexpr double deviceFlatteningTolerance = 0.25;

struct DevicePoint {
    double x = 0;
    double y = 0;
    bool operator==(const DevicePoint&) const = default;
};

// Absent if the matrix or the mapped path is rejected. Flattening after the mapping keeps the
// error at a quarter of a device pixel whatever the zoom.
std::optional<std::vector<PathContour>> deviceContours(cairo_t* context, const GeometryPath& path) {
    cairo_matrix_t matrix;
    cairo_get_matrix(context, &matrix);
    const std::optional<AffineTransform2D> toDevice =
        AffineTransform2D::make(matrix.xx, matrix.yx, matrix.xy, matrix.yy, matrix.x0, matrix.y0);
    if (!toDevice)
        return std::nullopt;
    const std::optional<GeometryPath> mapped = path.applying(*toDevice);
    if (!mapped)
        return std::nullopt;
    return GeometryPathHitTester::flatten(*mapped, Scalar::constant(deviceFlatteningTolerance));
}

std::vector<DevicePoint> points(const PathContour& contour) {
    std::vector<DevicePoint> result;
    result.reserve(contour.points.size());
    for (const Point& point : contour.points)
        result.push_back({point.x.value(), point.y.value()});
    return result;
}

// One Sutherland–Hodgman pass against the half-plane where `inside` holds.
template <class Inside, class Cross>
std::vector<DevicePoint> clipPolygon(const std::vector<DevicePoint>& polygon, Inside inside, Cross cross) {
    std::vector<DevicePoint> result;
    if (polygon.empty())
        return result;
    result.reserve(polygon.size() + 4);
    // Starting from the last point makes the closing edge the first one tested.
    DevicePoint previous = polygon.back();
    bool previousInside = inside(previous);
    for (const DevicePoint& point : polygon) {
        const bool pointInside = inside(point);
        // An edge that changes sides adds its crossing before its end point, which keeps the order
        // around the polygon. Cutting (0,0), (10,0), (0,10) to x <= 5 gives (0,0), (5,0), (5,5),
        // (0,10).
        if (pointInside != previousInside)
            result.push_back(cross(previous, point));
        if (pointInside)
            result.push_back(point);
        previous = point;
        previousInside = pointInside;
    }
    return result;
}

// Needs a.x and b.x to differ, which holds because clipPolygon asks only about edges with one end
// on each side. x is returned as given, so the point lies exactly on the side.
DevicePoint atX(DevicePoint a, DevicePoint b, double x) {
    const double t = (x - a.x) / (b.x - a.x);
    return {x, a.y + t * (b.y - a.y)};
}

DevicePoint atY(DevicePoint a, DevicePoint b, double y) {
    const double t = (y - a.y) / (b.y - a.y);
    return {a.x + t * (b.x - a.x), y};
}

// Each pass cuts what the one before left. A concave polygon may come back as one ring with edges
// doubled along a side of the box; they enclose no area, so a fill is unaffected, but a stroke
// would show them.
std::vector<DevicePoint> clipToBox(std::vector<DevicePoint> polygon, const DeviceBox& box) {
    polygon = clipPolygon(
        polygon, [&](DevicePoint p) { return p.x >= box.minX; },
        [&](DevicePoint a, DevicePoint b) { return atX(a, b, box.minX); });
    polygon = clipPolygon(
        polygon, [&](DevicePoint p) { return p.x <= box.maxX; },
        [&](DevicePoint a, DevicePoint b) { return atX(a, b, box.maxX); });
    polygon = clipPolygon(
        polygon, [&](DevicePoint p) { return p.y >= box.minY; },
        [&](DevicePoint a, DevicePoint b) { return atY(a, b, box.minY); });
    return clipPolygon(
        polygon, [&](DevicePoint p) { return p.y <= box.maxY; },
        [&](DevicePoint a, DevicePoint b) { return atY(a, b, box.maxY); });
}

// Liang–Barsky: the part of the segment inside the box, as parameters along it.
bool clipSegment(DevicePoint a, DevicePoint b, const DeviceBox& box, double& t0, double& t1) {
    // The range starts as the whole segment and shrinks side by side: entering across a side (p <
    // 0) raises t0, leaving (p > 0) lowers t1. From (0,5) to (10,5), in a box spanning 2 to 8 in x
    // and 0 to 10 in y, t0 ends at 0.2 and t1 at 0.8.
    t0 = 0;
    t1 = 1;
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {a.x - box.minX, box.maxX - a.x, a.y - box.minY, box.maxY - a.y};
    for (int i = 0; i < 4; ++i) {
        // Parallel to this side, so there is no crossing to divide for: the segment is either
        // wholly beyond it or not limited by it.
        if (p[i] == 0) {
            if (q[i] < 0)
                return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1)
            return false;
    }
    return true;
}

void push(DevicePolyline& polyline, DevicePoint point) {
    polyline.coordinates.push_back(point.x);
    polyline.coordinates.push_back(point.y);
}

} // namespace

bool DeviceBox::isSafe() const {
    const double limit = safeDeviceCoordinate;
    return minX >= -limit && minY >= -limit && maxX <= limit && maxY <= limit;
}

DeviceBox deviceClip(cairo_t* context) {
    cairo_matrix_t saved;
    cairo_get_matrix(context, &saved);
    // cairo_clip_extents answers in user space, so the identity matrix makes it answer in device
    // units.
    cairo_identity_matrix(context);
    DeviceBox box;
    cairo_clip_extents(context, &box.minX, &box.minY, &box.maxX, &box.maxY);
    cairo_set_matrix(context, &saved);
    return box;
}

std::optional<DeviceBox> deviceBox(cairo_t* context, const Rect& rect) {
    // Starts inside out so that the first corner sets every side. All four corners are needed
    // because a rotation can make any of them the extreme.
    DeviceBox box{INFINITY, INFINITY, -INFINITY, -INFINITY};
    for (const Point& corner : rect.corners()) {
        double x = corner.x.value(), y = corner.y.value();
        cairo_user_to_device(context, &x, &y);
        if (!std::isfinite(x) || !std::isfinite(y))
            return std::nullopt;
        box.minX = std::min(box.minX, x);
        box.minY = std::min(box.minY, y);
        box.maxX = std::max(box.maxX, x);
        box.maxY = std::max(box.maxY, y);
    }
    return box;
}

std::vector<DevicePolyline> fillPolygons(cairo_t* context, const GeometryPath& path, const DeviceBox& box) {
    std::vector<DevicePolyline> polygons;
    const std::optional<std::vector<PathContour>> contours = deviceContours(context, path);
    if (!contours)
        return polygons;
    // Cutting each closed contour to the (convex) box on its own keeps every winding number inside it.
    for (const PathContour& contour : *contours) {
        const std::vector<DevicePoint> clipped = clipToBox(points(contour), box);
        if (clipped.size() < 3)
            continue;
        DevicePolyline polygon;
        polygon.isClosed = true;
        for (const DevicePoint& point : clipped)
            push(polygon, point);
        polygons.push_back(std::move(polygon));
    }
    return polygons;
}

std::vector<DevicePolyline> strokePieces(cairo_t* context, const GeometryPath& path, const DeviceBox& box) {
    std::vector<DevicePolyline> pieces;
    const std::optional<std::vector<PathContour>> contours = deviceContours(context, path);
    if (!contours)
        return pieces;
    cairo_matrix_t toUser;
    cairo_get_matrix(context, &toUser);
    // Dash offsets are measured through the inverse matrix, so a matrix without one yields no
    // pieces.
    if (cairo_matrix_invert(&toUser) != CAIRO_STATUS_SUCCESS)
        return pieces;
    const auto userLength = [&toUser](DevicePoint a, DevicePoint b) {
        double dx = b.x - a.x, dy = b.y - a.y;
        cairo_matrix_transform_distance(&toUser, &dx, &dy);
        return std::hypot(dx, dy);
    };

    for (const PathContour& contour : *contours) {
        std::vector<DevicePoint> line = points(contour);
        if (line.empty())
            continue;
        // A contour wholly in the box stays in one piece with its closed flag and an offset of 0,
        // so it needs no cutting.
        const bool inside = std::all_of(line.begin(), line.end(), [&box](DevicePoint p) {
            return p.x >= box.minX && p.x <= box.maxX && p.y >= box.minY && p.y <= box.maxY;
        });
        if (inside) {
            DevicePolyline whole;
            whole.isClosed = contour.isClosed;
            for (const DevicePoint& point : line)
                push(whole, point);
            pieces.push_back(std::move(whole));
            continue;
        }
        // Repeats the first point so that the loop also walks the closing edge.
        if (contour.isClosed)
            line.push_back(line.front());
        // Runs of segments inside the box become pieces; a piece ends where its segment leaves the box.
        double travelled = 0;
        std::optional<DevicePolyline> piece;
        for (std::size_t i = 1; i < line.size(); ++i) {
            const DevicePoint a = line[i - 1], b = line[i];
            double t0 = 0, t1 = 0;
            if (clipSegment(a, b, box, t0, t1)) {
                const DevicePoint start{a.x + t0 * (b.x - a.x), a.y + t0 * (b.y - a.y)};
                const DevicePoint end{a.x + t1 * (b.x - a.x), a.y + t1 * (b.y - a.y)};
                // A piece starts when none is open or the segment enters from outside. At 2 device
                // units per user unit, a first segment from (0,5) to (10,5) entering at x = 2
                // gives an offset of 1.
                if (!piece || t0 > 0) {
                    if (piece)
                        pieces.push_back(std::move(*piece));
                    piece = DevicePolyline{};
                    piece->userOffset = travelled + userLength(a, start);
                    push(*piece, start);
                }
                push(*piece, end);
                // The segment left the box before its end, so what follows must start a new piece.
                if (t1 < 1) {
                    pieces.push_back(std::move(*piece));
                    piece.reset();
                }
            } else if (piece) {
                pieces.push_back(std::move(*piece));
                piece.reset();
            }
            // Counts the whole segment even when it was cut or missed; otherwise the dashes of
            // later pieces would shift.
            travelled += userLength(a, b);
        }
        if (piece)
            pieces.push_back(std::move(*piece));
    }
    return pieces;
}

void append(cairo_t* context, const std::vector<DevicePolyline>& polylines) {
    cairo_matrix_t saved;
    cairo_get_matrix(context, &saved);
    // The coordinates are already in device units. Cairo transforms points as they are added, so
    // restoring the matrix afterwards does not move them, and a later stroke still takes its width
    // and dashes from the caller's transform.
    cairo_identity_matrix(context);
    for (const DevicePolyline& polyline : polylines) {
        const std::vector<double>& xy = polyline.coordinates;
        if (xy.size() < 2)
            continue;
        cairo_move_to(context, xy[0], xy[1]);
        for (std::size_t i = 2; i + 1 < xy.size(); i += 2)
            cairo_line_to(context, xy[i], xy[i + 1]);
        if (polyline.isClosed)
            cairo_close_path(context);
    }
    cairo_set_matrix(context, &saved);
}

} // namespace CairoDeviceClipping

} // namespace vantiro
