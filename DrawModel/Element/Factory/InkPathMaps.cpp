/*
 * Each function here supplies only the arithmetic for one point as a lambda, and mapPoints walks
 * the stroke and rebuilds it from the results. A step that gives no value becomes an error at
 * once, which ends the walk at that sample. The input path is only read, so a failure hands back
 * an error and no partly moved stroke.
 */
#include "DrawModel/Element/Factory/InkPathMaps.hpp"

namespace vantiro {

namespace {

constexpr ElementMutationError notFinite = ElementMutationError::invalidDerivedGeometry;

// The check comes after the arithmetic because finite inputs can still overflow: 1e200 * 1e200 is
// infinite in a double.
std::expected<Point, InkPathMapError> editPoint(double x, double y) {
    const std::optional<Point> point = Point::make(x, y);
    if (!point)
        return std::unexpected(notFinite);
    return *point;
}

} // namespace

namespace InkPathMaps {

std::expected<InkPath, ElementFactoryError> translated(const InkPath& path, Vector by) {
    const double dx = by.dx.value();
    const double dy = by.dy.value();
    std::expected<InkPath, InkPathMapError> result =
        mapPoints(path, [dx, dy](Point p) -> std::expected<Point, InkPathMapError> {
            const std::optional<Point> point = Point::make(p.x.value() + dx, p.y.value() + dy);
            if (!point)
                return std::unexpected(ElementFactoryError::invalidDerivedGeometry);
            return *point;
        });
    // Naming the error outright loses nothing: the lambda and mapPoints itself can fail here only
    // with invalidDerivedGeometry.
    if (!result)
        return std::unexpected(ElementFactoryError::invalidDerivedGeometry);
    return std::move(*result);
}

std::expected<InkPath, InkPathMapError> mapped(const InkPath& path, Scalar scaleX, Scalar scaleY,
                                               Point offset) {
    const double sx = scaleX.value();
    const double sy = scaleY.value();
    const double ox = offset.x.value();
    const double oy = offset.y.value();
    // Scaling comes before the offset: with scaleX 2 and offset x 10, a point at x 3 lands at 16.
    // A negative scale mirrors the stroke about its old origin.
    return mapPoints(path, [=](Point p) { return editPoint(ox + sx * p.x.value(), oy + sy * p.y.value()); });
}

std::expected<InkPath, InkPathMapError> scaled(const InkPath& path, Scalar by) {
    const double s = by.value();
    return mapPoints(path, [s](Point p) { return editPoint(s * p.x.value(), s * p.y.value()); });
}

// The centre is subtracted, the difference turned and the centre added back, so a point on the
// centre stays put. A half turn about (10, 0) takes (13, 0) through (3, 0) and (-3, 0) to (7, 0).
std::expected<InkPath, InkPathMapError> rotated(const InkPath& path, const AffineTransform2D& by,
                                                Point about) {
    return mapPoints(path, [&by, about](Point p) -> std::expected<Point, InkPathMapError> {
        const std::optional<Vector> fromCenter = p.vectorFrom(about);
        if (!fromCenter)
            return std::unexpected(notFinite);
        const std::optional<Vector> turned = by.applyLinear(*fromCenter);
        if (!turned)
            return std::unexpected(notFinite);
        const std::optional<Point> point = about.offset(*turned);
        if (!point)
            return std::unexpected(notFinite);
        return *point;
    });
}

std::expected<InkPath, InkPathMapError> scaled(const InkPath& path, Scalar x, Scalar y, Angle axisAngle,
                                               Point about) {
    // Both rotations depend only on the angle, so they are built once, before any sample is
    // visited.
    const std::optional<AffineTransform2D> intoAxes = AffineTransform2D::rotation(axisAngle.negated());
    if (!intoAxes)
        return std::unexpected(notFinite);
    const std::optional<AffineTransform2D> outOfAxes = AffineTransform2D::rotation(axisAngle);
    if (!outOfAxes)
        return std::unexpected(notFinite);
    const double sx = x.value();
    const double sy = y.value();
    return mapPoints(path, [&, sx, sy](Point p) -> std::expected<Point, InkPathMapError> {
        const std::optional<Vector> fromAnchor = p.vectorFrom(about);
        if (!fromAnchor)
            return std::unexpected(notFinite);
        const std::optional<Vector> along = intoAxes->applyLinear(*fromAnchor);
        if (!along)
            return std::unexpected(notFinite);
        // The factors belong to the turned axes, so they must be applied between the two
        // rotations. With a quarter turn, x 2 and y 1, a point (0, 3) from the anchor has length 3
        // along the first axis, becomes 6 there and returns as (0, 6).
        const std::optional<Vector> stretched = Vector::make(sx * along->dx.value(), sy * along->dy.value());
        if (!stretched)
            return std::unexpected(notFinite);
        const std::optional<Vector> back = outOfAxes->applyLinear(*stretched);
        if (!back)
            return std::unexpected(notFinite);
        const std::optional<Point> point = about.offset(*back);
        if (!point)
            return std::unexpected(notFinite);
        return *point;
    });
}

std::expected<InkPath, InkPathMapError> applying(const InkPath& path, const AffineTransform2D& transform) {
    // The lambda may hold the transform by reference because mapPoints has finished with it before
    // this function returns.
    return mapPoints(path, [&transform](Point p) -> std::expected<Point, InkPathMapError> {
        const std::optional<Point> point = transform.apply(p);
        if (!point)
            return std::unexpected(notFinite);
        return *point;
    });
}

} // namespace InkPathMaps

} // namespace vantiro
