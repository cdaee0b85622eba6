// Keeps what the renderer hands to Cairo inside the range its fixed-point device coordinates can hold
// (about ±8 million device units): a path that would reach beyond it, as a huge element does at high
// zoom, is flattened in device space and cut to a box a little larger than the visible area before Cairo
// sees it. What lies outside that box cannot show, so the picture is the same.
#pragma once

#include "DrawGeometry/GeometryPath.hpp"
#include "DrawGeometry/Rect.hpp"

#include <cairo.h>

#include <optional>
#include <vector>

namespace vantiro {

namespace CairoDeviceClipping {

// The largest device coordinate handed to Cairo as it stands; Cairo's own limit is four times larger,
// which leaves room for stroke outsets and pattern lines.
inline constexpr double safeDeviceCoordinate = 2097152;

struct DeviceBox {
    double minX = 0;
    double minY = 0;
    double maxX = 0;
    double maxY = 0;

    bool isEmpty() const { return !(maxX > minX && maxY > minY); }
    bool overlaps(const DeviceBox& other) const {
        return maxX >= other.minX && other.maxX >= minX && maxY >= other.minY && other.maxY >= minY;
    }
    // Every side at most the safe coordinate away from the origin.
    bool isSafe() const;
    DeviceBox expanded(double by) const { return {minX - by, minY - by, maxX + by, maxY + by}; }
};

// The context's clip in device space.
DeviceBox deviceClip(cairo_t* context);
// The device box of a rectangle in the context's user space; absent when it is not finite.
std::optional<DeviceBox> deviceBox(cairo_t* context, const Rect& rect);

// A path in device space, cut to a box: for filling, closed polygons; for stroking, open pieces, each
// with the user-space length of the path before it so that a dash pattern goes on where it was.
struct DevicePolyline {
    std::vector<double> coordinates; // x, y pairs
    bool isClosed = false;
    double userOffset = 0;
};

// The path under the context's current transform, flattened and cut to the box. Empty when nothing of
// it lies in the box or a point cannot be mapped.
std::vector<DevicePolyline> fillPolygons(cairo_t* context, const GeometryPath& path, const DeviceBox& box);
std::vector<DevicePolyline> strokePieces(cairo_t* context, const GeometryPath& path, const DeviceBox& box);

// Adds the polylines to the current path in device coordinates, leaving the transform as it was.
void append(cairo_t* context, const std::vector<DevicePolyline>& polylines);

} // namespace CairoDeviceClipping

} // namespace vantiro
