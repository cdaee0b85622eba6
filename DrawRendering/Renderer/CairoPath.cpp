#include "DrawRendering/Renderer/CairoPath.hpp"

#include <algorithm>
#include <type_traits>

namespace vantiro {

namespace {

struct CairoPathBuilder {
    std::vector<cairo_path_data_t>& data;
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
    bool hasPoint = false;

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
    for (const PathCommand& command : path.commands) {
        command.visit([&](const auto& step) {
            using Step = std::decay_t<decltype(step)>;
            if constexpr (std::is_same_v<Step, PathCommand::Move>) {
                started = true;
                currentX = startX = step.point.x.value();
                currentY = startY = step.point.y.value();
                builder.header(CAIRO_PATH_MOVE_TO, 2);
                builder.point(currentX, currentY);
                return;
            }
            if (!started)
                return;
            if constexpr (std::is_same_v<Step, PathCommand::Line>) {
                currentX = step.point.x.value();
                currentY = step.point.y.value();
                builder.header(CAIRO_PATH_LINE_TO, 2);
                builder.point(currentX, currentY);
            } else if constexpr (std::is_same_v<Step, PathCommand::QuadraticCurve>) {
                const double cx = step.control.x.value(), cy = step.control.y.value();
                const double ex = step.end.x.value(), ey = step.end.y.value();
                builder.header(CAIRO_PATH_CURVE_TO, 4);
                builder.point(currentX + 2.0 / 3.0 * (cx - currentX), currentY + 2.0 / 3.0 * (cy - currentY));
                builder.point(ex + 2.0 / 3.0 * (cx - ex), ey + 2.0 / 3.0 * (cy - ey));
                builder.point(ex, ey);
                currentX = ex;
                currentY = ey;
            } else if constexpr (std::is_same_v<Step, PathCommand::CubicCurve>) {
                builder.header(CAIRO_PATH_CURVE_TO, 4);
                builder.point(step.control1.x.value(), step.control1.y.value());
                builder.point(step.control2.x.value(), step.control2.y.value());
                currentX = step.end.x.value();
                currentY = step.end.y.value();
                builder.point(currentX, currentY);
            } else {
                builder.header(CAIRO_PATH_CLOSE_PATH, 1);
                currentX = startX;
                currentY = startY;
            }
        });
    }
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
    path.data = const_cast<cairo_path_data_t*>(data_.data());
    path.num_data = static_cast<int>(data_.size());
    cairo_append_path(context, &path);
}

} // namespace vantiro
