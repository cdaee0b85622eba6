/*
 * Decides once, when a path is taken up, whether Cairo can be given its converted form or must be
 * given pieces cut to a box around the visible area. Filling and stroking then follow that
 * decision. Both end in the context's current path, and the shared stroke step draws and clears
 * it, treating width 0 separately.
 */
#include "DrawRendering/Renderer/CairoPrimitivePath.hpp"

#include <algorithm>
#include <cmath>

namespace vantiro {

namespace detail {

namespace {

// The most the current transform stretches a length.
double largestScale(cairo_t* context) {
    cairo_matrix_t matrix;
    cairo_get_matrix(context, &matrix);
    // These are the lengths of the transformed unit vectors along x and y; a scale of 3 by 2 gives
    // 3.
    return std::max(std::hypot(matrix.xx, matrix.yx), std::hypot(matrix.xy, matrix.yy));
}

double finiteOrZero(double value) {
    return std::isfinite(value) ? value : 0;
}

} // namespace

// The source is kept by reference and must outlive this object. The choice and the box depend on
// the transform and clip in force now, so drawing must happen under the same ones.
CairoPrimitivePath::CairoPrimitivePath(cairo_t* context, const GeometryPath& source, double strokeWidth)
    : source_(source), converted_(CairoPath::makePath(source)) {
    if (converted_.isEmpty())
        return;
    // Half the stroke in device pixels plus 2: width 10 at scale 3 gives 17. std::min lets a
    // not-a-number first argument through, hence the finite tests below.
    const double outset = std::min(strokeWidth / 2 * largestScale(context) + 2, 1048576.0);
    std::optional<CairoDeviceClipping::DeviceBox> device;
    if (converted_.controlPointBounds())
        device = CairoDeviceClipping::deviceBox(context, *converted_.controlPointBounds());
    if (device && std::isfinite(outset) && device->expanded(outset).isSafe())
        return;
    needsClipping_ = true;
    // Wide enough that the cut edges and the caps and joins they make lie outside the visible area.
    box_ = CairoDeviceClipping::deviceClip(context).expanded(std::isfinite(outset) ? outset + 2 : 1048576.0);
}

void CairoPrimitivePath::appendForFill(cairo_t* context) const {
    if (!needsClipping_) {
        converted_.append(context);
        return;
    }
    CairoDeviceClipping::append(context, CairoDeviceClipping::fillPolygons(context, source_, box_));
}

void CairoPrimitivePath::stroke(cairo_t* context, double width, const std::vector<double>* dash) const {
    if (!needsClipping_) {
        converted_.append(context);
        strokeCurrentPath(context, width, dash, 0);
        return;
    }
    const std::vector<CairoDeviceClipping::DevicePolyline> pieces =
        CairoDeviceClipping::strokePieces(context, source_, box_);
    // A solid line goes out as one stroke, so a translucent colour does not darken where pieces
    // meet.
    if (dash == nullptr) {
        CairoDeviceClipping::append(context, pieces);
        strokeCurrentPath(context, width, nullptr, 0);
        return;
    }
    // Cairo starts the dash pattern afresh at every sub-path, so each piece goes on where the pattern
    // stood at its start.
    for (const CairoDeviceClipping::DevicePolyline& piece : pieces) {
        CairoDeviceClipping::append(context, {piece});
        strokeCurrentPath(context, width, dash, piece.userOffset);
    }
}

// Clears the current path. With a positive width the line width and dash stay set in the context;
// the hairline branch restores them.
void strokeCurrentPath(cairo_t* context, double width, const std::vector<double>* dash, double dashOffset) {
    if (width > 0) {
        cairo_set_line_width(context, width);
        if (dash != nullptr)
            cairo_set_dash(context, dash->data(), static_cast<int>(dash->size()), finiteOrZero(dashOffset));
        else
            cairo_set_dash(context, nullptr, 0, 0);
        cairo_stroke(context);
        return;
    }
    // The path is already in device space; stroke it one device pixel wide, the dash scaled alike.
    const double scale = largestScale(context);
    std::vector<double> scaled;
    if (dash != nullptr && std::isfinite(scale) && scale > 0) {
        scaled.reserve(dash->size());
        bool anyPositive = false;
        for (double segment : *dash) {
            scaled.push_back(segment * scale);
            anyPositive = anyPositive || scaled.back() > 0;
        }
        // Cairo rejects a dash without a positive segment and would stop drawing, so such a dash
        // becomes a solid line. At scale 3, segments 4 and 2 become 12 and 6.
        if (!anyPositive ||
            !std::all_of(scaled.begin(), scaled.end(), [](double s) { return std::isfinite(s); }))
            scaled.clear();
    }
    cairo_save(context);
    cairo_identity_matrix(context);
    cairo_set_line_width(context, 1);
    if (scaled.empty())
        cairo_set_dash(context, nullptr, 0, 0);
    else
        cairo_set_dash(context, scaled.data(), static_cast<int>(scaled.size()),
                       finiteOrZero(dashOffset * scale));
    cairo_stroke(context);
    cairo_restore(context);
}

void setSourceColor(cairo_t* context, const RenderColor& color) {
    cairo_set_source_rgba(context, finiteOrZero(color.red), finiteOrZero(color.green),
                          finiteOrZero(color.blue), finiteOrZero(color.alpha));
}

} // namespace detail

} // namespace vantiro
