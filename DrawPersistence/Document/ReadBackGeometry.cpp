/*
 * Tests one element's JSON object against the coordinate magnitude and the linear extent and
 * returns the first breach it meets. firstLoss picks, from the element's type, which fields matter
 * and in what order, and an ElementCheck runs the tests and names the place of a breach. Point
 * lists and bindings are taken apart into pairs, and pairs into single numbers, where the
 * magnitude is compared. The extent is measured last, once the points have passed that comparison.
 * Nothing is kept from one element to the next.
 */
#include "DrawPersistence/Document/ReadBackGeometry.hpp"

#include "DrawPersistence/Elements/LinearFieldsReader.hpp"

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace vantiro {

namespace ReadBackGeometry {

namespace {

using Component = DocumentLocation::Component;
using Kind = ExcalidrawRestoreLimitKind;

// Turns a measured value into the whole number a violation carries: 1000000.25 becomes 1000001, so
// a value just past a whole limit still shows as larger than it.
std::int64_t roundedUp(double value) {
    const double up = std::ceil(value);
    // The constant is 2^63, the first double too large for int64_t, whose conversion would be
    // undefined. The negated test sends NaN to the maximum as well.
    if (!(up < 9223372036854775808.0))
        return std::numeric_limits<std::int64_t>::max();
    return static_cast<std::int64_t>(up);
}

// Holds the element's location and the two limits, so each check needs only the value and its
// place. An empty result means no loss was found, which includes a missing value or one of another
// JSON type.
class ElementCheck {
public:
    ElementCheck(std::size_t index, const ExcalidrawRestoreLimits& limits)
        : elementLocation_{Component::field("elements"), Component::index(index)},
          magnitude_(limits.maximumCoordinateMagnitude()), extent_(limits.maximumLinearExtent()) {}

    // A number beyond the magnitude at `location`. The writer writes numbers where these are read, so
    // anything else is no concern here.
    std::optional<ExcalidrawRestoreLimitViolation> number(const JSONValue* value,
                                                          const DocumentLocation& location) const {
        const std::optional<JSONNumber> stored = value == nullptr ? std::nullopt : value->asNumber();
        // A value exactly at the magnitude passes, and the sign does not matter: with a magnitude
        // of 100, -100 is kept and -100.5 is reported as 101.
        if (!stored || std::fabs(stored->value()) <= magnitude_)
            return std::nullopt;
        return ExcalidrawRestoreLimitViolation{Kind::coordinateMagnitude, roundedUp(magnitude_),
                                               roundedUp(std::fabs(stored->value())), location};
    }

    // Both components of a stored [x, y] pair.
    std::optional<ExcalidrawRestoreLimitViolation> pair(const JSONValue* value,
                                                        const DocumentLocation& location) const {
        const JSONValue::Elements* entries = value == nullptr ? nullptr : value->asArray();
        // An array of any other length is not a pair and is passed over, even if it holds a huge
        // number.
        if (entries == nullptr || entries->size() != 2)
            return std::nullopt;
        // Both components report the pair's own location, so a violation does not tell x from y.
        if (auto violation = number(&(*entries)[0], location))
            return violation;
        return number(&(*entries)[1], location);
    }

    std::optional<ExcalidrawRestoreLimitViolation> points(const JSONObject& element) const {
        const JSONValue* stored = element["points"];
        const JSONValue::Elements* entries = stored == nullptr ? nullptr : stored->asArray();
        if (entries == nullptr)
            return std::nullopt;
        const DocumentLocation location = at("points");
        // The location ends in the entry's index, so a breach in the third point is placed at
        // "points", 2.
        for (std::size_t k = 0; k < entries->size(); ++k)
            if (auto violation = pair(&(*entries)[k], location.appendingIndex(k)))
                return violation;
        return std::nullopt;
    }

    std::optional<ExcalidrawRestoreLimitViolation> fixedPoint(const JSONObject& element,
                                                              std::string_view key) const {
        const JSONValue* stored = element[key];
        const JSONObject* binding = stored == nullptr ? nullptr : stored->asObject();
        // An end without a binding object, such as one stored as null, has no fixed point to lose.
        if (binding == nullptr)
            return std::nullopt;
        return pair((*binding)["fixedPoint"], at(key).appendingField("fixedPoint"));
    }

    // Measured on the points as the reader keeps them; with every one within the magnitude by now.
    std::optional<ExcalidrawRestoreLimitViolation> linearExtent(const JSONObject& element) const {
        const JSONValue* stored = element["points"];
        const JSONValue::Elements* entries = stored == nullptr ? nullptr : stored->asArray();
        if (entries == nullptr)
            return std::nullopt;
        std::vector<Point> kept;
        kept.reserve(entries->size());
        // Entries that storedPoint gives nothing for are left out, so the extent spans the
        // remaining points only.
        for (const JSONValue& entry : *entries)
            if (const std::optional<Point> point = LinearFieldsReader::storedPoint(entry, magnitude_))
                kept.push_back(*point);
        // A span needs two points; with fewer the helpers are not asked.
        if (kept.size() < 2 || !LinearFieldsReader::exceedsExtent(kept, extent_))
            return std::nullopt;
        return ExcalidrawRestoreLimitViolation{Kind::linearExtent, roundedUp(extent_),
                                               roundedUp(LinearFieldsReader::extent(kept)), at("points")};
    }

    DocumentLocation at(std::string_view key) const { return elementLocation_.appendingField(key); }

private:
    DocumentLocation elementLocation_;
    double magnitude_;
    double extent_;
};

} // namespace

std::optional<ExcalidrawRestoreLimitViolation> firstLoss(const JSONObject& element, std::size_t index,
                                                         const ExcalidrawRestoreLimits& limits) {
    // Only a stored boolean true counts as deleted; a missing or non-boolean "isDeleted" leaves
    // the element to be checked.
    if (const JSONValue* deleted = element["isDeleted"]; deleted && deleted->asBoolean().value_or(false))
        return std::nullopt;
    const ElementCheck check(index, limits);
    const JSONValue* typeValue = element["type"];
    // A missing or non-string type becomes the empty string, which matches no special type, so
    // such an element gets the four frame checks and nothing more.
    const std::string_view type = typeValue ? typeValue->asString().value_or("") : "";
    const bool linear = type == "line" || type == "arrow";
    // The frame of a line or stroke is read from its points: its stored size is repaired without loss.
    const bool sized = !linear && type != "freedraw";
    // "x" and "y" are checked for every type, while "width" and "height" are skipped unless the
    // size is stored data that matters.
    for (const std::string_view key : {"x", "y", "width", "height"})
        if (key == "x" || key == "y" || sized)
            if (auto violation = check.number(element[key], check.at(key)))
                return violation;
    if (linear || type == "freedraw")
        if (auto violation = check.points(element))
            return violation;
    if (linear)
        for (const std::string_view key : {"startBinding", "endBinding"})
            if (auto violation = check.fixedPoint(element, key))
                return violation;
    if (type == "text")
        if (auto violation = check.number(element["baseline"], check.at("baseline")))
            return violation;
    // Has to follow the point checks above, because linearExtent relies on each point already
    // being within the magnitude.
    if (linear)
        return check.linearExtent(element);
    return std::nullopt;
}

} // namespace ReadBackGeometry

} // namespace vantiro
