/*
 * Restores a line or arrow field by field, putting defaults in place of what cannot be used and
 * reporting each repair through the element's reader. The points, arrowheads, bindings and flag
 * are gathered first, and the span of the points is measured after that. Within the limit the
 * gathered parts form the payload; beyond it a small stub, marked deleted and with its own
 * geometry, takes their place. The freehand codec shares the rule for a single stored point.
 */
#include "DrawPersistence/Elements/LinearFieldsReader.hpp"

#include "Platform/Expected.hpp"

#include <algorithm>
#include <cmath>

namespace vantiro {

namespace {

using Code = DocumentDiagnosticCode;

// Gives at least two points on each path, which LinearElement::make in read depends on. The
// fallback runs from the origin to the far corner of the frame: a size of 80 by 40 gives (0, 0)
// and (80, 40).
std::vector<Point> points(const ExcalidrawFieldReader& element, const ElementGeometry& geometry,
                          double maximumMagnitude) {
    const std::vector<Point> fallback{Point::zero(), Point{geometry.frame.width(), geometry.frame.height()}};
    const JSONValue* stored = element.find("points");
    if (stored == nullptr) {
        element.report(Code::missingFieldDefaulted, "points");
        return fallback;
    }
    const JSONValue::Elements* entries = stored->asArray();
    if (entries == nullptr) {
        element.report(Code::invalidFieldRepaired, "points");
        return fallback;
    }
    std::vector<Point> kept;
    kept.reserve(entries->size());
    for (std::size_t k = 0; k < entries->size(); ++k) {
        if (const std::optional<Point> point =
                LinearFieldsReader::storedPoint((*entries)[k], maximumMagnitude))
            kept.push_back(*point);
        else
            element.report(Code::invalidFieldRepaired, "points", k);
    }
    // A single usable point is given up as well. Three entries of which two are unusable give two
    // diagnostics by position, one for the field, and the fallback.
    if (kept.size() < 2) {
        element.report(Code::invalidFieldRepaired, "points");
        return fallback;
    }
    return kept;
}

// A string names the arrowhead; absent and null leave none.
std::optional<Arrowhead> optionalArrowhead(const ExcalidrawFieldReader& element, std::string_view key) {
    const JSONValue* stored = element.find(key);
    if (stored == nullptr || stored->isNull())
        return std::nullopt;
    if (const std::optional<std::string_view> text = stored->asString())
        return Arrowhead::fromRawString(*text);
    // A value of another kind leaves no head here, while arrowEndArrowhead puts the default arrow
    // in its place.
    element.report(Code::invalidFieldRepaired, key);
    return std::nullopt;
}

// An arrow points somewhere unless its file says otherwise: only an explicit null removes the head.
std::optional<Arrowhead> arrowEndArrowhead(const ExcalidrawFieldReader& element) {
    const JSONValue* stored = element.find("endArrowhead");
    if (stored == nullptr) {
        element.report(Code::missingFieldDefaulted, "endArrowhead");
        return Arrowhead(Arrowhead::Kind::arrow);
    }
    if (stored->isNull())
        return std::nullopt;
    if (const std::optional<std::string_view> text = stored->asString())
        return Arrowhead::fromRawString(*text);
    element.report(Code::invalidFieldRepaired, "endArrowhead");
    return Arrowhead(Arrowhead::Kind::arrow);
}

// The element id decides whether there is a binding at all: without a usable one the whole record
// is dropped with its extra keys, and its other fields are neither read nor reported. An unusable
// focus, gap, fixed point or mode costs just that field.
std::optional<ElementBinding> binding(const ExcalidrawFieldReader& element, std::string_view key,
                                      double maximumMagnitude) {
    const JSONValue* stored = element.find(key);
    if (stored == nullptr || stored->isNull())
        return std::nullopt;
    const JSONObject* object = stored->asObject();
    if (object == nullptr) {
        element.report(Code::invalidFieldRepaired, key);
        return std::nullopt;
    }
    // Diagnostics of the nested record are located under the binding's key. The reader refers to
    // this local, which must therefore outlive it.
    const LocationPath location = element.location().field(key);
    const ExcalidrawFieldReader reader(*object, location, element.diagnostics());
    const JSONValue* target = (*object)["elementId"];
    const std::optional<std::string_view> targetText = target ? target->asString() : std::nullopt;
    std::optional<ElementID> elementID =
        targetText ? ElementID::fromRawValue(std::string(*targetText)) : std::nullopt;
    // A missing id, one that is not a string and one that ElementID refuses all end here with the
    // same code; reader.string would report the missing one as missingFieldDefaulted instead.
    if (!elementID) {
        reader.report(Code::invalidFieldRepaired, "elementId");
        return std::nullopt;
    }
    const std::optional<double> focus = reader.optionalNumber("focus");
    const std::optional<double> gap = reader.optionalNumber("gap");
    std::optional<Point> fixedPoint;
    if (const JSONValue* storedPoint = (*object)["fixedPoint"]; storedPoint && !storedPoint->isNull()) {
        fixedPoint = LinearFieldsReader::storedPoint(*storedPoint, maximumMagnitude);
        if (!fixedPoint)
            reader.report(Code::invalidFieldRepaired, "fixedPoint");
    }
    std::optional<std::string> mode = reader.optionalString("mode");
    return ElementBinding{
        .elementID = std::move(*elementID),
        .focus = focus ? Scalar::make(*focus) : std::nullopt,
        .gap = gap ? Scalar::make(*gap) : std::nullopt,
        .fixedPoint = fixedPoint,
        .mode = mode ? std::optional<OpenString>(OpenString{std::move(*mode)}) : std::nullopt,
        .extraProperties = extraProperties(*object, {&ElementKeySet::binding()}),
    };
}

} // namespace

namespace LinearFieldsReader {

// Finds the bounds in one pass, starting from the first point so that bounds away from the origin
// are not stretched to include it. For (10, 10), (40, 0) and (15, 50) the width is 30 and the
// height 50, so the result is 50.
double extent(std::span<const Point> points) {
    if (points.empty())
        return 0.0;
    double minX = points.front().x.value();
    double maxX = minX;
    double minY = points.front().y.value();
    double maxY = minY;
    for (const Point& point : points) {
        minX = std::min(minX, point.x.value());
        maxX = std::max(maxX, point.x.value());
        minY = std::min(minY, point.y.value());
        maxY = std::max(maxY, point.y.value());
    }
    // Finite coordinates never give NaN here, only an infinity when the span overflows.
    return std::max(maxX - minX, maxY - minY);
}

// A span equal to the maximum is accepted. The comparison is negated so that NaN on either side
// would count as exceeding; a plain > would let it pass.
bool exceedsExtent(std::span<const Point> points, double maximumExtent) {
    return !(extent(points) <= maximumExtent);
}

// Reports nothing itself: the callers know the key and position and add the diagnostic. An array
// of three numbers is refused, not cut to two.
std::optional<Point> storedPoint(const JSONValue& value, double maximumMagnitude) {
    const JSONValue::Elements* pair = value.asArray();
    if (pair == nullptr || pair->size() != 2)
        return std::nullopt;
    const std::optional<JSONNumber> x = (*pair)[0].asNumber();
    const std::optional<JSONNumber> y = (*pair)[1].asNumber();
    // Written as a negated <= so that a NaN would be refused as well.
    if (!x || !y || !(std::fabs(x->value()) <= maximumMagnitude) ||
        !(std::fabs(y->value()) <= maximumMagnitude))
        return std::nullopt;
    return Point::make(x->value(), y->value());
}

RestoredLinearElement read(LinearElementType type, const ExcalidrawFieldReader& element,
                           const ElementGeometry& geometry, const ExcalidrawRestoreLimits& limits) {
    const double magnitude = limits.maximumCoordinateMagnitude();
    std::vector<Point> kept = points(element, geometry, magnitude);
    std::optional<Arrowhead> start = optionalArrowhead(element, "startArrowhead");
    std::optional<Arrowhead> end = type == LinearElementType::arrow
                                       ? arrowEndArrowhead(element)
                                       : optionalArrowhead(element, "endArrowhead");
    std::optional<ElementBinding> startBinding = binding(element, "startBinding", magnitude);
    std::optional<ElementBinding> endBinding = binding(element, "endBinding", magnitude);

    // The flag of the other type is a known key and is not kept.
    JSONObject extras = element.extraProperties({&ElementKeySet::common(), &ElementKeySet::linear()});
    const std::string_view flagKey = type == LinearElementType::arrow ? "elbowed" : "polygon";
    const bool flag = element.boolean(flagKey).value_or(false);
    // The flag travels in the extra properties, where LinearFieldsWriter looks it up again. It is
    // set after the known keys have been taken out, and also when it is false.
    extras.setValue(JSONValue::boolean(flag), flagKey);

    // The default points are measured too, since their far corner comes from the size of the
    // frame. The other fields have been read by now, so their diagnostics stand even when the stub
    // discards the values.
    if (LinearFieldsReader::exceedsExtent(kept, limits.maximumLinearExtent())) {
        element.reportHere(Code::unsafeGeometryRepaired);
        const Point corner{Scalar::constant(100.0), Scalar::constant(100.0)};
        // The stub keeps the type and the extra properties but no arrowheads or bindings. Its two
        // points span exactly the 100 by 100 frame of the override, which has to replace the
        // geometry read earlier for the two to agree.
        return RestoredLinearElement{
            .payload = VANTIRO_MUST(LinearElement::make(type, {Point::zero(), corner}, std::nullopt,
                                                        std::nullopt, std::nullopt, std::nullopt,
                                                        std::nullopt, std::move(extras))),
            .geometryOverride =
                ElementGeometry{VANTIRO_MUST(Rect::make(0.0, 0.0, 100.0, 100.0)), Angle::zero()},
            .forceDeleted = true,
        };
    }
    // At least two points always remain.
    return RestoredLinearElement{
        .payload = VANTIRO_MUST(LinearElement::make(type, std::move(kept), std::move(start), std::move(end),
                                                    std::move(startBinding), std::move(endBinding),
                                                    std::nullopt, std::move(extras))),
        .geometryOverride = std::nullopt,
        .forceDeleted = false,
    };
}

} // namespace LinearFieldsReader

} // namespace vantiro
