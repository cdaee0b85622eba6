#include "DrawEditor/Text/TextAutosizePolicy.hpp"

#include "DrawGeometry/ElementTransform.hpp"

#include <cmath>

namespace vantiro {

namespace TextAutosizePolicy {

std::expected<ElementGeometry, TextAutosizeError> resizeKeepingAnchor(const ElementGeometry& geometry,
                                                                      double width, double height,
                                                                      double anchorX, double anchorY) {
    const auto invalid = std::unexpected(TextAutosizeError::invalidGeometry);
    const std::optional<ElementTransform> transform = ElementTransform::make(geometry.frame, geometry.angle);
    if (!transform)
        return invalid;
    const std::optional<Point> localAnchor =
        Point::make(anchorX * geometry.frame.width().value(), anchorY * geometry.frame.height().value());
    if (!localAnchor)
        return invalid;
    const std::optional<Point> anchor = transform->toWorld(*localAnchor);
    if (!anchor)
        return invalid;
    const double dx = width * (anchorX - 0.5);
    const double dy = height * (anchorY - 0.5);
    const double theta = geometry.angle.radians().value();
    const double cosine = std::cos(theta);
    const double sine = std::sin(theta);
    const std::optional<Point> center = Point::make(anchor->x.value() - (dx * cosine - dy * sine),
                                                    anchor->y.value() - (dx * sine + dy * cosine));
    if (!center)
        return invalid;
    const std::optional<Size> size = Size::make(width, height);
    if (!size)
        return invalid;
    const std::optional<Rect> frame = Rect::centered(*center, *size);
    if (!frame)
        return invalid;
    return ElementGeometry{*frame, geometry.angle};
}

} // namespace TextAutosizePolicy

} // namespace vantiro
