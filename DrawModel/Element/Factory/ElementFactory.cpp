/*
 * Builds new elements from scene-unit content. Lines, arrows and ink are first normalised to a
 * frame and points relative to it, text has its metrics checked, and shapes take their frame as
 * given; these then pass through make, which draws the identity and stamps and fills the common
 * record. Unsupported elements build their record themselves, because they take no options and may
 * bring their own identifier, index and deleted flag. Failures come back as errors in the expected
 * result. The factory's only state is its providers, and the static geometry functions work
 * without them.
 */
#include "DrawModel/Element/Factory/ElementFactory.hpp"

#include "DrawModel/Element/Factory/NormalizedFreeDrawGeometry.hpp"
#include "DrawModel/JSON/JSONValue.hpp"
#include "Platform/Expected.hpp"

namespace vantiro {

namespace {

constexpr double defaultFontSize = 20.0;
constexpr double defaultLineHeight = 1.25;

std::expected<Point, ElementFactoryError> relativeTo(Point origin, Point point) {
    // Point::make can refuse the difference, which is why a plain subtraction becomes an expected
    // result. Coordinates may come out negative when the point lies left of or above the origin.
    const std::optional<Point> relative =
        Point::make(point.x.value() - origin.x.value(), point.y.value() - origin.y.value());
    if (!relative)
        return std::unexpected(ElementFactoryError::invalidDerivedGeometry);
    return *relative;
}

} // namespace

// Nothing here can be refused, so the shapes return a plain Element. Absent custom data stays
// absent for the rectangle, ellipse and diamond.
Element ElementFactory::makeRectangle(Rect frame, const ElementFactoryOptions& options) const {
    return make(ElementGeometry{frame, options.angle}, ElementKind::rectangle(), options.customData, options);
}

Element ElementFactory::makeEllipse(Rect frame, const ElementFactoryOptions& options) const {
    return make(ElementGeometry{frame, options.angle}, ElementKind::ellipse(), options.customData, options);
}

Element ElementFactory::makeDiamond(Rect frame, const ElementFactoryOptions& options) const {
    return make(ElementGeometry{frame, options.angle}, ElementKind::diamond(), options.customData, options);
}

Element ElementFactory::makeTriangle(Rect frame, const ElementFactoryOptions& options) const {
    // Absent custom data becomes an empty object first, so a triangle ends up with the marker
    // either way. The caller's other keys survive the merge.
    JSONObject customData = options.customData.value_or(JSONObject()).deepMerging(triangleMarker());
    return make(ElementGeometry{frame, options.angle}, ElementKind::triangle(), std::move(customData),
                options);
}

std::expected<Element, ElementFactoryError>
ElementFactory::makeLine(const LinearContent& content, const ElementFactoryOptions& options) const {
    return makeLinear(LinearElementType::line, content, options);
}

std::expected<Element, ElementFactoryError>
ElementFactory::makeArrow(const LinearContent& content, const ElementFactoryOptions& options) const {
    return makeLinear(LinearElementType::arrow, content, options);
}

std::expected<Element, ElementFactoryError>
ElementFactory::makeLinear(LinearElementType type, const LinearContent& content,
                           const ElementFactoryOptions& options) const {
    NormalizedLinearGeometry normalized =
        VANTIRO_TRY(normalizeLinearGeometry(content.points, content.lastCommittedPoint, options.angle));
    // Moves the points out of normalized, but its geometry is left intact and is still needed for
    // the make call below.
    std::optional<LinearElement> payload =
        LinearElement::make(type, std::move(normalized.relativePoints), content.startArrowhead,
                            content.endArrowhead, content.startBinding, content.endBinding,
                            normalized.relativeLastCommittedPoint, content.extraProperties);
    // A refused payload reports the same error as a failed coordinate, so callers cannot tell the
    // two apart.
    if (!payload)
        return std::unexpected(ElementFactoryError::invalidDerivedGeometry);
    return make(normalized.geometry, ElementKind::linear(std::move(*payload)), options.customData, options);
}

std::expected<Element, ElementFactoryError>
ElementFactory::makeText(const TextContent& content, const ElementFactoryOptions& options) const {
    // The defaults replace absent metrics only. A given size of 0 is kept here and refused by the
    // check below.
    const Scalar fontSize = content.fontSize.value_or(Scalar::constant(defaultFontSize));
    const Scalar lineHeight = content.lineHeight.value_or(Scalar::constant(defaultLineHeight));
    // Phrased as a negated "greater than zero", so zero and negative values fail, and a NaN would
    // fail as well.
    if (!(0.0 < fontSize.value() && 0.0 < lineHeight.value()))
        return std::unexpected(ElementFactoryError::invalidTextMetrics);
    std::optional<TextElement> payload =
        TextElement::make(content.text, content.originalText.value_or(content.text), fontSize,
                          content.fontFamily, content.textAlign, content.verticalAlign, lineHeight,
                          content.containerID, content.baseline, content.autoResize, content.extraProperties);
    if (!payload)
        return std::unexpected(ElementFactoryError::invalidTextMetrics);
    return make(ElementGeometry{content.frame, options.angle}, ElementKind::text(std::move(*payload)),
                options.customData, options);
}

std::expected<Element, ElementFactoryError>
ElementFactory::makeFreeDraw(const FreeDrawContent& content, const ElementFactoryOptions& options) const {
    NormalizedFreeDrawGeometry normalized =
        VANTIRO_TRY(NormalizedFreeDrawGeometry::make(content.samples, options.angle));
    // The payload's own check is the stored-stroke rule: one segment, and pressures on every sample
    // exactly when they are not simulated.
    std::optional<FreeDrawElement> payload =
        FreeDrawElement::make(std::move(normalized.relativePath), content.simulatePressure,
                              content.strokeOptions, content.extraProperties);
    if (!payload)
        return std::unexpected(ElementFactoryError::invalidFreeDrawPayload);
    return make(normalized.geometry, ElementKind::freeDraw(std::move(*payload)), options.customData, options);
}

std::expected<Element, ElementFactoryError>
ElementFactory::makeUnsupported(std::string type, JSONObject rawObject, std::optional<Rect> bestEffortBounds,
                                std::optional<ElementID> id, std::optional<FractionalIndex> index,
                                bool isDeleted) const {
    if (type.empty())
        return std::unexpected(ElementFactoryError::emptyUnsupportedType);
    // The frame falls back to a zero rectangle, while the payload below keeps bestEffortBounds as
    // it came. Without bounds the frame is 0, 0, 0, 0 and the payload still says there were none.
    std::optional<Rect> frame = bestEffortBounds;
    if (!frame)
        frame = Rect::make(0.0, 0.0, 0.0, 0.0);
    // Rect::make returns an optional too, so the fallback is tested before it is dereferenced.
    if (!frame)
        return std::unexpected(ElementFactoryError::invalidDerivedGeometry);
    // A given identifier leaves the identifier provider uncalled; seed, nonce and time are drawn
    // in either case.
    ElementID elementID = id ? std::move(*id) : providers_.ids.makeID();
    const std::int64_t seed = providers_.random.nextInt();
    const std::int64_t versionNonce = providers_.random.nextInt();
    const std::int64_t updated = providers_.clock.now();
    ElementCommon common{
        .id = std::move(elementID),
        .index = std::move(index),
        .geometry = ElementGeometry{*frame, Angle::zero()},
        .style = ElementStyle::defaults(),
        .seed = seed,
        .version = 1,
        .versionNonce = versionNonce,
        .updated = updated,
        .relationships = ElementRelationships::empty(),
        .customData = std::nullopt,
        .link = std::nullopt,
        .locked = false,
        .isDeleted = isDeleted,
    };
    // The raw object travels inside the payload, so the element's own extra properties start
    // empty.
    return Element(
        std::move(common),
        ElementKind::unsupported(UnsupportedElement{std::move(type), std::move(rawObject), bestEffortBounds}),
        JSONObject());
}

std::expected<NormalizedLinearGeometry, ElementFactoryError>
ElementFactory::normalizeLinearGeometry(std::span<const Point> absolutePoints,
                                        std::optional<Point> lastCommittedPoint, Angle angle) {
    // A single point or an empty list is refused here, before a bounding box is asked for.
    if (absolutePoints.size() < 2)
        return std::unexpected(ElementFactoryError::insufficientLinearPoints);
    // Points (10, 20) and (30, 5) give a frame at (10, 5) of size 20 by 15, and are stored as (0,
    // 15) and (20, 0). The first point is thus not necessarily (0, 0).
    const std::optional<Rect> frame = Rect::boundingPoints(absolutePoints);
    if (!frame)
        return std::unexpected(ElementFactoryError::invalidDerivedGeometry);
    const Point origin = frame->origin();
    // The angle is only recorded; neither the box nor the points are turned by it.
    NormalizedLinearGeometry normalized{ElementGeometry{*frame, angle}, {}, std::nullopt};
    normalized.relativePoints.reserve(absolutePoints.size());
    for (Point point : absolutePoints) {
        const Point relative = VANTIRO_TRY(relativeTo(origin, point));
        normalized.relativePoints.push_back(relative);
    }
    // This point did not shape the frame, so it may fall outside it: with the origin at (10, 5), a
    // point at (4, 9) is stored as (-6, 4).
    if (lastCommittedPoint) {
        const Point relative = VANTIRO_TRY(relativeTo(origin, *lastCommittedPoint));
        normalized.relativeLastCommittedPoint = relative;
    }
    return normalized;
}

// Undoes the shift made by normalizeLinearGeometry but applies no angle, so the results are the
// unrotated scene points. An empty list gives an empty list, and one refused sum discards the
// whole result.
std::expected<std::vector<Point>, ElementFactoryError>
ElementFactory::absolutePoints(std::span<const Point> relativePoints, Point origin) {
    std::vector<Point> points;
    points.reserve(relativePoints.size());
    for (Point point : relativePoints) {
        const std::optional<Point> absolute =
            Point::make(point.x.value() + origin.x.value(), point.y.value() + origin.y.value());
        if (!absolute)
            return std::unexpected(ElementFactoryError::invalidDerivedGeometry);
        points.push_back(*absolute);
    }
    return points;
}

const JSONObject& ElementFactory::triangleMarker() {
    // Built once on the first call and kept until the program ends, so the returned reference
    // stays valid for callers.
    static const JSONObject marker{
        {"com.vantiro.mac", JSONValue::object(JSONObject{{"shape", JSONValue::string("triangle")}})},
    };
    return marker;
}

// Custom data comes as its own argument because a triangle's differs from the caller's;
// options.customData is not read here. No check is made at this point, so callers must pass
// geometry and a kind that already agree.
Element ElementFactory::make(ElementGeometry geometry, ElementKind kind, std::optional<JSONObject> customData,
                             const ElementFactoryOptions& options) const {
    // The draws happen in this order for every new element: identifier, seed, nonce, time.
    ElementID id = providers_.ids.makeID();
    const std::int64_t seed = providers_.random.nextInt();
    const std::int64_t versionNonce = providers_.random.nextInt();
    const std::int64_t updated = providers_.clock.now();
    ElementCommon common{
        .id = std::move(id),
        .index = std::nullopt,
        .geometry = geometry,
        .style = options.style,
        .seed = seed,
        .version = 1,
        .versionNonce = versionNonce,
        .updated = updated,
        .relationships = options.relationships,
        .customData = std::move(customData),
        .link = options.link,
        .locked = options.locked,
        .isDeleted = false,
    };
    return Element(std::move(common), std::move(kind), options.extraProperties);
}

} // namespace vantiro
