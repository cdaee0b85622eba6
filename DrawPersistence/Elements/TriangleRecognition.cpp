/*
 * Decides whether a marked line of four points is a triangle and, if so, gives its geometry. The
 * checks run from cheap to costly: marker and point count, absolute points and their normalised
 * form, size, then the vertices in order. The first one that fails ends the search with nothing.
 * The read size is the reference for both the size check and the expected outline.
 */
#include "DrawPersistence/Elements/TriangleRecognition.hpp"

#include "DrawModel/Element/Bounds/ElementBounds.hpp"

#include "DrawModel/Element/Factory/ElementFactory.hpp"
#include "DrawPersistence/Elements/LinearFieldsWriter.hpp"
#include "Platform/Expected.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vantiro {

namespace {

// Adding the origin and subtracting the smallest coordinate again rounds twice, each time by at most half
// a unit in the last place of the largest magnitude involved; four machine epsilons of that magnitude
// leave a wide margin for both and still refuse any difference a person could have drawn.
constexpr double roundingSteps = 4.0 * std::numeric_limits<double>::epsilon();

// Kept per axis, so that a line far out in x does not loosen the comparison of its y coordinates.
struct AxisTolerance {
    double x;
    double y;
};

bool within(double a, double b, double tolerance) {
    return std::fabs(a - b) <= tolerance;
}

} // namespace

namespace TriangleRecognition {

bool hasTriangleMarker(const std::optional<JSONObject>& customData) {
    if (!customData)
        return false;
    // A missing entry or one of another type passes null down the chain, which then ends in false.
    const JSONValue* entry = (*customData)["com.vantiro.mac"];
    const JSONObject* marker = entry ? entry->asObject() : nullptr;
    const JSONValue* shape = marker ? (*marker)["shape"] : nullptr;
    const std::optional<std::string_view> text = shape ? shape->asString() : std::nullopt;
    return text && *text == "triangle";
}

std::optional<ElementGeometry> recognize(const std::optional<JSONObject>& customData,
                                         std::span<const Point> relativePoints, const ElementGeometry& read) {
    // Three corners and the first one repeated to close the outline; the vertex loop below relies
    // on this count.
    if (!hasTriangleMarker(customData) || relativePoints.size() != 4)
        return std::nullopt;
    const std::expected<std::vector<Point>, ElementFactoryError> absolute =
        ElementFactory::absolutePoints(relativePoints, read.frame.origin());
    if (!absolute)
        return std::nullopt;
    const std::expected<NormalizedLinearGeometry, ElementFactoryError> normalized =
        ElementFactory::normalizeLinearGeometry(*absolute, std::nullopt, read.angle);
    if (!normalized)
        return std::nullopt;

    const double width = read.frame.width().value();
    const double height = read.frame.height().value();
    // The magnitudes come from the absolute points, because that is where the rounding took place.
    // A triangle 100 wide at x = 1000000 reaches 1000100, so its x tolerance is four epsilons of
    // 1000200, about 8.9e-10.
    double largestX = 0.0;
    double largestY = 0.0;
    for (const Point& point : *absolute) {
        largestX = std::max(largestX, std::fabs(point.x.value()));
        largestY = std::max(largestY, std::fabs(point.y.value()));
    }
    const AxisTolerance tolerance{roundingSteps * (largestX + width), roundingSteps * (largestY + height)};

    const Rect& frame = normalized->geometry.frame;
    if (!within(frame.width().value(), width, tolerance.x) ||
        !within(frame.height().value(), height, tolerance.y))
        return std::nullopt;
    const std::array<Point, 3> vertices =
        VANTIRO_MUST(ElementBounds::triangleVertices(read.frame.size().width(), read.frame.size().height()));
    // For a frame 100 wide and 80 high this is (50, 0), (100, 80), (0, 80), (50, 0). The same
    // triangle started at another corner or traced the other way round does not match.
    const Point outline[] = {vertices[0], vertices[1], vertices[2], vertices[0]};
    for (std::size_t k = 0; k < 4; ++k) {
        const Point& point = normalized->relativePoints[k];
        if (!within(point.x.value(), outline[k].x.value(), tolerance.x) ||
            !within(point.y.value(), outline[k].y.value(), tolerance.y))
            return std::nullopt;
    }
    // The origin is that of the normalised box, while the size is the one read, so rounding in the
    // points does not alter the size.
    const std::optional<Rect> recognized = Rect::make(frame.origin(), read.frame.size());
    if (!recognized)
        return std::nullopt;
    return ElementGeometry{*recognized, read.angle};
}

} // namespace TriangleRecognition

} // namespace vantiro
