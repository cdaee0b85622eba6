/*
 * Checks both extents before a Size is built; the overload taking Scalars tests only the sign,
 * since a Scalar is already finite.
 */
#include "DrawGeometry/Size.hpp"

namespace vantiro {

std::optional<Size> Size::make(double width, double height) {
    const auto w = Scalar::make(width);
    if (!w || width < 0.0)
        return std::nullopt;
    const auto h = Scalar::make(height);
    if (!h || height < 0.0)
        return std::nullopt;
    return Size(*w, *h);
}

std::optional<Size> Size::make(Scalar width, Scalar height) {
    if (width.value() < 0.0 || height.value() < 0.0)
        return std::nullopt;
    return Size(width, height);
}

bool Size::isApproximatelyEqual(Size to, GeometryTolerance tolerance) const {
    // Each extent is compared by itself, so a wider but lower size with the same area does not
    // pass for equal.
    return width_.isApproximatelyEqual(to.width_, tolerance) &&
           height_.isApproximatelyEqual(to.height_, tolerance);
}

} // namespace vantiro
