#include "DrawModel/Element/Restore/ElementRestore.hpp"

#include "DrawModel/Element/Factory/ElementFactory.hpp"
#include "DrawModel/Element/Factory/InkPathMaps.hpp"
#include "DrawModel/Element/Factory/NormalizedFreeDrawGeometry.hpp"

namespace {

struct Normalized {
    ElementGeometry geometry;
    ElementKind kind;
};

ElementRestoreError restoreError(ElementFactoryError error) {
    return error == ElementFactoryError::insufficientLinearPoints
               ? ElementRestoreError::insufficientLinearPoints
               : ElementRestoreError::invalidDerivedGeometry;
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
    const Point origin = stored.frame.origin();
    const std::expected<InkPath, ElementFactoryError> absolute =
        InkPathMaps::translated(freeDraw.path(), Vector{origin.x, origin.y});
    if (!absolute)
        return std::unexpected(ElementRestoreError::invalidDerivedGeometry);
    std::expected<NormalizedFreeDrawGeometry, ElementFactoryError> normalized =
        NormalizedFreeDrawGeometry::make(*absolute, stored.angle);
    if (!normalized)
        return std::unexpected(ElementRestoreError::invalidDerivedGeometry);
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

std::expected<Element, ElementRestoreError> restoring(ElementRestoreFields fields) {
    if (fields.version < 1)
        return std::unexpected(ElementRestoreError::invalidVersion);
    ElementGeometry geometry = fields.geometry;
    std::optional<ElementKind> kind;
    switch (fields.kind.which()) {
    case ElementKind::Case::triangle: {
        const JSONObject given = fields.customData ? *fields.customData : JSONObject();
        fields.customData = given.deepMerging(ElementFactory::triangleMarker());
        break;
    }
    case ElementKind::Case::unsupported:
        if (fields.kind.asUnsupported()->type.empty())
            return std::unexpected(ElementRestoreError::emptyUnsupportedType);
        break;
    case ElementKind::Case::linear: {
        std::expected<Normalized, ElementRestoreError> normalized =
            normalizedLinear(*fields.kind.asLinear(), fields.geometry);
        if (!normalized)
            return std::unexpected(normalized.error());
        geometry = normalized->geometry;
        kind = std::move(normalized->kind);
        break;
    }
    case ElementKind::Case::freeDraw: {
        std::expected<Normalized, ElementRestoreError> normalized =
            normalizedFreeDraw(*fields.kind.asFreeDraw(), fields.geometry);
        if (!normalized)
            return std::unexpected(normalized.error());
        geometry = normalized->geometry;
        kind = std::move(normalized->kind);
        break;
    }
    case ElementKind::Case::rectangle:
    case ElementKind::Case::ellipse:
    case ElementKind::Case::diamond:
    case ElementKind::Case::text:
        break;
    }
    ElementCommon common{
        .id = std::move(fields.id),
        .index = std::move(fields.index),
        .geometry = geometry,
        .style = std::move(fields.style),
        .seed = fields.seed,
        .version = fields.version,
        .versionNonce = fields.versionNonce,
        .updated = fields.updated,
        .relationships = ElementRelationships{std::move(fields.groupIDs), std::move(fields.frameID),
                                              std::move(fields.boundElements)},
        .customData = std::move(fields.customData),
        .link = std::move(fields.link),
        .locked = fields.locked,
        .isDeleted = fields.isDeleted,
    };
    return Element(std::move(common), kind ? std::move(*kind) : std::move(fields.kind),
                   std::move(fields.extraProperties));
}

} // namespace ElementRestore
