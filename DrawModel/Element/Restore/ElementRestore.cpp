/*
 * Turns the typed fields of one stored element into an Element, or into the first error met. After
 * the version check, restoring branches on the kind: a triangle gets its marker merged in, an
 * unsupported element must name its type, lines and ink are normalised, and the other kinds pass
 * as stored. Normalising adds the frame origin to the points, lets the factory derive a new frame
 * and relative points, and puts the stored points back where these already started at zero.
 * Geometry and kind are then replaced together, since relative points mean nothing without their
 * frame.
 */
#include "DrawModel/Element/Restore/ElementRestore.hpp"

#include "DrawModel/Element/Factory/ElementFactory.hpp"
#include "DrawModel/Element/Factory/InkPathMaps.hpp"
#include "DrawModel/Element/Factory/NormalizedFreeDrawGeometry.hpp"
#include "Platform/Expected.hpp"

#include <algorithm>
#include <span>
#include <vector>

namespace vantiro {

namespace {

// The result of normalising a line or a stroke. The two belong together: the points in kind are
// relative to the frame in geometry.
struct Normalized {
    ElementGeometry geometry;
    ElementKind kind;
};

// Too few points stays a case of its own; other factory failures all become
// invalidDerivedGeometry.
ElementRestoreError restoreError(ElementFactoryError error) {
    return error == ElementFactoryError::insufficientLinearPoints
               ? ElementRestoreError::insufficientLinearPoints
               : ElementRestoreError::invalidDerivedGeometry;
}

// Stored points whose smallest x and smallest y are both 0 are already in normalised form. Taking them
// through the scene and back would give the same points and frame but for rounding, a unit in the last
// place wherever the origin has more digits than the points; such points are kept exactly as stored and
// the frame keeps the stored origin with the size of the points, so that a saved element loads back
// equal. Failures are still those of the full normalisation, run first.
bool startsAtZero(std::span<const Point> points) {
    // An empty list has to leave here, because front() below needs an element.
    if (points.empty())
        return false;
    double minX = points.front().x.value();
    double minY = points.front().y.value();
    for (const Point& point : points) {
        minX = std::min(minX, point.x.value());
        minY = std::min(minY, point.y.value());
    }
    // The two minima may come from different points: (0, 5) and (10, 0) count as starting at zero
    // although neither lies at the origin. Points (-5, 0) and (10, 0) do not, since their smallest
    // x is -5.
    return minX == 0.0 && minY == 0.0;
}

// The stored width and height have no part in this. With an origin of (100, 50), the points (0, 5)
// and (10, 0) give a frame at (100, 50) that is 10 wide and 5 high.
std::optional<Rect> keptFrame(Point origin, std::span<const Point> points) {
    const std::optional<Rect> extent = Rect::boundingPoints(points);
    if (!extent)
        return std::nullopt;
    return Rect::make(origin, extent->size());
}

std::vector<Point> samplePoints(const InkPath& path) {
    std::vector<Point> points;
    for (const InkSegment& segment : path.segments)
        for (const InkSample& sample : segment.samples())
            points.push_back(sample.point());
    return points;
}

// Each point keeps its scene position; the frame becomes the bounding box of the points.
std::expected<Normalized, ElementRestoreError> normalizedLinear(const LinearElement& linear,
                                                                const ElementGeometry& stored) {
    const Point origin = stored.frame.origin();
    const std::expected<std::vector<Point>, ElementFactoryError> points =
        ElementFactory::absolutePoints(linear.points(), origin);
    if (!points)
        return std::unexpected(restoreError(points.error()));
    std::optional<Point> lastCommittedPoint;
    if (linear.lastCommittedPoint()) {
        // Wrapped in an array of one so that it goes through the same addition and checks as the
        // line's points; front() then takes out the one result.
        const Point committed[] = {*linear.lastCommittedPoint()};
        const std::expected<std::vector<Point>, ElementFactoryError> absolute =
            ElementFactory::absolutePoints(committed, origin);
        if (!absolute)
            return std::unexpected(restoreError(absolute.error()));
        lastCommittedPoint = absolute->front();
    }
    std::expected<NormalizedLinearGeometry, ElementFactoryError> normalized =
        ElementFactory::normalizeLinearGeometry(*points, lastCommittedPoint, stored.angle);
    if (!normalized)
        return std::unexpected(restoreError(normalized.error()));
    // The test reads the stored relative points, not the scene points, which include the origin.
    // Frame, points and last committed point are all put back together; a mixture of stored and
    // derived values could differ by a rounding step.
    if (startsAtZero(linear.points())) {
        const std::optional<Rect> frame = keptFrame(origin, linear.points());
        if (!frame)
            return std::unexpected(ElementRestoreError::invalidDerivedGeometry);
        normalized->geometry.frame = *frame;
        normalized->relativePoints = linear.points();
        normalized->relativeLastCommittedPoint = linear.lastCommittedPoint();
    }
    // The relative points are moved into the payload, while the geometry is still read afterwards
    // for the result.
    std::optional<LinearElement> payload =
        LinearElement::make(linear.type(), std::move(normalized->relativePoints), linear.startArrowhead(),
                            linear.endArrowhead(), linear.startBinding(), linear.endBinding(),
                            normalized->relativeLastCommittedPoint, linear.extraProperties());
    if (!payload)
        return std::unexpected(ElementRestoreError::invalidDerivedGeometry);
    return Normalized{normalized->geometry, ElementKind::linear(std::move(*payload))};
}

std::expected<Normalized, ElementRestoreError> normalizedFreeDraw(const FreeDrawElement& freeDraw,
                                                                  const ElementGeometry& stored) {
    // Same course as normalizedLinear, with a whole path in place of a list of points. Factory
    // errors all become invalidDerivedGeometry here, without the separate case for too few points.
    const Point origin = stored.frame.origin();
    const std::expected<InkPath, ElementFactoryError> absolute =
        InkPathMaps::translated(freeDraw.path(), Vector{origin.x, origin.y});
    if (!absolute)
        return std::unexpected(ElementRestoreError::invalidDerivedGeometry);
    std::expected<NormalizedFreeDrawGeometry, ElementFactoryError> normalized =
        NormalizedFreeDrawGeometry::make(*absolute, stored.angle);
    if (!normalized)
        return std::unexpected(ElementRestoreError::invalidDerivedGeometry);
    // The samples are flattened just for the test and the frame size; what is put back is the
    // stored path itself.
    if (const std::vector<Point> samples = samplePoints(freeDraw.path()); startsAtZero(samples)) {
        const std::optional<Rect> frame = keptFrame(origin, samples);
        if (!frame)
            return std::unexpected(ElementRestoreError::invalidDerivedGeometry);
        normalized->geometry.frame = *frame;
        normalized->relativePath = freeDraw.path();
    }
    // The stored-stroke rule: exactly one segment, pressures on every sample exactly when not simulated.
    std::optional<FreeDrawElement> payload =
        FreeDrawElement::make(std::move(normalized->relativePath), freeDraw.simulatePressure(),
                              freeDraw.strokeOptions(), freeDraw.extraProperties());
    if (!payload)
        return std::unexpected(ElementRestoreError::invalidDerivedGeometry);
    return Normalized{normalized->geometry, ElementKind::freeDraw(std::move(*payload))};
}

} // namespace

namespace ElementRestore {

// The fields are taken by value and edited in place through common, then moved into the element at
// the end. Extra properties are not looked at.
std::expected<Element, ElementRestoreError> restoring(ElementRestoreFields fields) {
    ElementCommon& common = fields.common;
    if (common.version < 1)
        return std::unexpected(ElementRestoreError::invalidVersion);
    switch (fields.kind.which()) {
    case ElementKind::Case::triangle: {
        // Missing custom data counts as an empty object, so the marker has something to merge
        // into. The merged object then replaces the old one, and an element that had no custom
        // data ends up with some.
        const JSONObject given = common.customData ? *common.customData : JSONObject();
        common.customData = given.deepMerging(ElementFactory::triangleMarker());
        break;
    }
    case ElementKind::Case::unsupported:
        if (fields.kind.asUnsupported()->type.empty())
            return std::unexpected(ElementRestoreError::emptyUnsupportedType);
        break;
    case ElementKind::Case::linear: {
        // The payload is read from fields.kind, so the kind is overwritten only once the
        // normalised result is complete.
        Normalized normalized = VANTIRO_TRY(normalizedLinear(*fields.kind.asLinear(), common.geometry));
        common.geometry = normalized.geometry;
        fields.kind = std::move(normalized.kind);
        break;
    }
    case ElementKind::Case::freeDraw: {
        Normalized normalized = VANTIRO_TRY(normalizedFreeDraw(*fields.kind.asFreeDraw(), common.geometry));
        common.geometry = normalized.geometry;
        fields.kind = std::move(normalized.kind);
        break;
    }
    // These kinds are listed rather than caught by a default label, so a compiler that warns about
    // unhandled enumerators points here when a kind is added.
    case ElementKind::Case::rectangle:
    case ElementKind::Case::ellipse:
    case ElementKind::Case::diamond:
    case ElementKind::Case::text:
        break;
    }
    return Element(std::move(common), std::move(fields.kind), std::move(fields.extraProperties));
}

} // namespace ElementRestore

} // namespace vantiro
