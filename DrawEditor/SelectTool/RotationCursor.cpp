#include "DrawEditor/SelectTool/RotationCursor.hpp"

#include "DrawRendering/Graphics/GraphicsContext.hpp"
#include "DrawRendering/Graphics/ImageSurface.hpp"

#include <cairo.h>

#include <cmath>
#include <numbers>

namespace vantiro {

namespace {
constexpr double centre = 16.0;
constexpr double radius = 6.0;
constexpr double barb = 4.0;
// cos 24° and sin 24°: each barb leans 24° off the direction back along the arc.
constexpr double barbCos = 0.9135454576426009;
constexpr double barbSin = 0.40673664307580015;

// The cursor's shape is defined with y pointing up, as in a bitmap context whose origin is its bottom-left
// corner: angles grow from the x axis towards that upward y, and each arc runs towards growing angles, so
// both arrows turn counter-clockwise on screen. Cairo's y points down, so every point is mirrored about
// the horizontal centre line and the arcs run towards decreasing Cairo angles.
double mirrored(double y) {
    return 2 * centre - y;
}

void addRotationArrow(cairo_t* context, double base) {
    const double start = base + 0.3490658503988659;
    const double end = base + 2.792526803190927;
    cairo_new_sub_path(context);
    cairo_move_to(context, centre + radius * std::cos(start), mirrored(centre + radius * std::sin(start)));
    cairo_arc_negative(context, centre, centre, radius, -start, -end);
    const double tipX = centre + radius * std::cos(end);
    const double tipY = centre + radius * std::sin(end);
    const double s = std::sin(end);
    const double c = std::cos(end);
    cairo_move_to(context, tipX + barb * (s * barbCos + c * barbSin),
                  mirrored(tipY + barb * (s * barbSin - c * barbCos)));
    cairo_line_to(context, tipX, mirrored(tipY));
    cairo_line_to(context, tipX + barb * (s * barbCos - c * barbSin),
                  mirrored(tipY + barb * (-c * barbCos - s * barbSin)));
}

std::optional<RotationCursorBitmap> drawn(int scale) {
    const int side = RotationCursorImage::pointSize * scale;
    auto surface = Graphics::ImageSurface::make(side, side);
    if (!surface)
        return std::nullopt;
    {
        auto context = Graphics::GraphicsContext::make(*surface);
        if (!context)
            return std::nullopt;
        drawRotationCursor(context->raw(), scale);
        if (!context->isHealthy())
            return std::nullopt;
    }
    cairo_surface_t* raw = surface->raw();
    cairo_surface_flush(raw);
    const unsigned char* data = cairo_image_surface_get_data(raw);
    const int stride = cairo_image_surface_get_stride(raw);
    if (data == nullptr || stride <= 0)
        return std::nullopt;
    RotationCursorBitmap bitmap{scale, side, side, stride, {}};
    bitmap.pixels.assign(data, data + static_cast<std::size_t>(stride) * static_cast<std::size_t>(side));
    return bitmap;
}
} // namespace

void addRotationCursorPath(cairo_t* context) {
    addRotationArrow(context, 0.0);
    addRotationArrow(context, std::numbers::pi);
}

void drawRotationCursor(cairo_t* context, double scale) {
    Graphics::GraphicsStateGuard guard(context);
    cairo_identity_matrix(context);
    cairo_scale(context, scale, scale);
    cairo_set_antialias(context, CAIRO_ANTIALIAS_DEFAULT);
    cairo_set_line_cap(context, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(context, CAIRO_LINE_JOIN_ROUND);
    cairo_new_path(context);
    addRotationCursorPath(context);
    cairo_set_source_rgba(context, 1, 1, 1, 1);
    cairo_set_line_width(context, 4.0);
    cairo_stroke_preserve(context);
    cairo_set_source_rgba(context, 0, 0, 0, 1);
    cairo_set_line_width(context, 2.0);
    cairo_stroke(context);
}

const std::optional<RotationCursorImage>& rotationCursor() {
    static const std::optional<RotationCursorImage> cursor = []() -> std::optional<RotationCursorImage> {
        std::optional<RotationCursorBitmap> single = drawn(1);
        std::optional<RotationCursorBitmap> doubled = drawn(2);
        if (!single || !doubled)
            return std::nullopt;
        return RotationCursorImage{{std::move(*single), std::move(*doubled)}};
    }();
    return cursor;
}

} // namespace vantiro
