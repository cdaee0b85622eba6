/*
 * Reads the keys shared by stored elements into typed values, replacing or dropping what cannot be
 * used and reporting such repairs to the diagnostics of the field reader. Small helpers each
 * handle one key or group of keys, and the public read function calls them in sequence. That
 * sequence decides the order of the diagnostics and of the calls to the providers, so moving a
 * read changes both. The type is read early because the rounding of older files depends on it, and
 * the geometry is kept twice, once normalised and once at the origin as stored.
 */
#include "DrawPersistence/Elements/ElementCommonFieldsReader.hpp"

#include "Platform/Expected.hpp"

namespace vantiro {

namespace {

using Code = DocumentDiagnosticCode;

// A missing id, one that is not a string and one that ElementID refuses end the same way: a new id
// is made and reported together with the value given, so the change can be traced.
ElementID identifier(const ExcalidrawFieldReader& element, const ElementProviders& providers) {
    if (const JSONValue* stored = element.find("id"))
        if (const std::optional<std::string_view> text = stored->asString())
            if (std::optional<ElementID> id = ElementID::fromRawValue(std::string(*text)))
                return std::move(*id);
    ElementID generated = providers.ids.makeID();
    element.diagnostics().push_back(
        DocumentDiagnostic{Code::generatedElementID, element.location().field("id").materialized(),
                           DocumentDiagnosticDetails::generatedElementID(generated)});
    return generated;
}

// A missing key yields no index and no report; a present one that does not make a valid index is
// reported and dropped. No replacement is made here.
std::optional<FractionalIndex> orderKey(const ExcalidrawFieldReader& element) {
    const JSONValue* stored = element.find("index");
    if (stored == nullptr)
        return std::nullopt;
    if (const std::optional<std::string_view> text = stored->asString())
        if (std::optional<FractionalIndex> index = FractionalIndex::make(std::string(*text)))
            return index;
    element.report(Code::invalidFieldRepaired, "index");
    return std::nullopt;
}

// Two views of the same stored numbers: `frame` has its origin moved for negative sizes, `points`
// keeps x and y as written. They are equal when neither size is negative.
struct ReadGeometry {
    ElementGeometry frame;
    ElementGeometry points;
};

// The frame is built by the rectangle constructor, which turns a negative extent into a positive one
// from a moved origin; the negative stored size is still reported. Points of lines and strokes are stored
// relative to x and y as written, so they keep that origin.
ReadGeometry geometry(const ExcalidrawFieldReader& element, const ExcalidrawRestoreLimits& limits) {
    // The same bound holds for position and size, on both sides of zero, so negative sizes get
    // through to the sign checks below.
    const double magnitude = limits.maximumCoordinateMagnitude();
    const double x = element.number("x", -magnitude, magnitude).value_or(0.0);
    const double y = element.number("y", -magnitude, magnitude).value_or(0.0);
    const double width = element.number("width", -magnitude, magnitude).value_or(0.0);
    const double height = element.number("height", -magnitude, magnitude).value_or(0.0);
    const double radians = element.number("angle").value_or(0.0);
    // The sign checks come after the five reads, so these reports follow those made while reading
    // the numbers. With x = 10 and width = -4, the frame runs from 6 to 10 and the points keep the
    // origin 10 with width 4.
    if (width < 0.0)
        element.report(Code::invalidFieldRepaired, "width");
    if (height < 0.0)
        element.report(Code::invalidFieldRepaired, "height");
    // An angle that Angle refuses becomes zero; the angle is settled before the frame so that it
    // survives even when the frame does not.
    const Angle angle = Angle::make(radians).value_or(Angle::zero());
    const std::optional<Rect> frame = Rect::make(x, y, width, height);
    // With no usable rectangle both geometries become the default one, and the report names the
    // element as a whole, since no single field is to blame.
    if (!frame) {
        element.reportHere(Code::invalidFieldRepaired);
        return ReadGeometry{ElementGeometry{Rect(), angle}, ElementGeometry{Rect(), angle}};
    }
    // Only limits far beyond the defaults let the far corner overflow from there; the points still keep
    // their origin, the size then being of no use to them.
    const Point origin = VANTIRO_MUST(Point::make(x, y));
    // The size is the frame's, already positive, so the rectangle is not moved a second time. If
    // it does not fit from this origin, the size is given up and the origin kept.
    const Rect atOrigin =
        Rect::make(origin, frame->size()).value_or(VANTIRO_MUST(Rect::make(origin, Size::zero())));
    return ReadGeometry{ElementGeometry{*frame, angle}, ElementGeometry{atOrigin, angle}};
}

// Any unusable part of a present roundness object drops the whole roundness.
std::optional<ElementRoundness> roundness(const ExcalidrawFieldReader& element) {
    // Missing and null both mean sharp edges and are not reported.
    const JSONValue* stored = element.find("roundness");
    if (stored == nullptr || stored->isNull())
        return std::nullopt;
    const JSONObject* object = stored->asObject();
    if (object == nullptr) {
        element.report(Code::invalidFieldRepaired, "roundness");
        return std::nullopt;
    }
    const LocationPath location = element.location().field("roundness");
    // This reader writes to the same diagnostics but is rooted at "roundness", so a bad type is
    // reported at ["elements", i, "roundness", "type"].
    const ExcalidrawFieldReader reader(*object, location, element.diagnostics());
    const JSONValue* type = (*object)["type"];
    // Any exact integer is accepted, also one with no known meaning, and is kept as an open value
    // so that it can be written back.
    const std::optional<std::int64_t> typeNumber = type ? exactInteger(*type) : std::nullopt;
    if (!typeNumber) {
        reader.report(Code::invalidFieldRepaired, "type");
        return std::nullopt;
    }
    std::optional<Scalar> value;
    // The value is optional: without the key the roundness stands with no value, but a present
    // value that is not a number, null included, drops it.
    if (const JSONValue* storedValue = (*object)["value"]) {
        const std::optional<JSONNumber> number = storedValue->asNumber();
        if (!number) {
            reader.report(Code::invalidFieldRepaired, "value");
            return std::nullopt;
        }
        value = Scalar::make(number->value());
    }
    static const ElementKeySet known{"type", "value"};
    // Keys other than these two travel along as extra properties, which the writer puts back.
    return ElementRoundness{OpenInteger{*typeNumber}, value, extraProperties(*object, {&known})};
}

// Files from before roundness was stored say "strokeSharpness": "round" instead (the key itself stays among
// the element's unknown keys, so it is written back as it was read). Rounded edges are then the ones a new
// element of that kind gets: a fixed radius for a rectangle, one proportional to the size for the others.
std::optional<ElementRoundness> legacyRoundness(const ExcalidrawFieldReader& element, std::string_view type) {
    // A present "roundness" key wins even when it is null or was just dropped as unusable, so the
    // old key never overrides a newer statement. Text other than "round" leaves the edges sharp.
    const JSONValue* sharpness = element.find("strokeSharpness");
    if (element.find("roundness") != nullptr || sharpness == nullptr || sharpness->asString() != "round")
        return std::nullopt;
    constexpr std::int64_t proportionalRadius = 2;
    constexpr std::int64_t adaptiveRadius = 3;
    // A rectangle gets type 3, a diamond, line or arrow type 2, none with a value. Other types,
    // such as an ellipse, get no roundness. Nothing is reported, as this is a translation and not
    // a repair.
    if (type == "rectangle")
        return ElementRoundness{OpenInteger{adaptiveRadius}, std::nullopt, JSONObject()};
    if (type == "diamond" || type == "line" || type == "arrow")
        return ElementRoundness{OpenInteger{proportionalRadius}, std::nullopt, JSONObject()};
    return std::nullopt;
}

// Each field falls back on its own to the default style, so one bad value does not cost the
// others. Fields are read into locals first because C++ leaves the order of function arguments
// open, and reading them inside the final call could shuffle the reports.
ElementStyle style(const ExcalidrawFieldReader& element, std::string_view type) {
    const ElementStyle defaults = ElementStyle::defaults();
    ColorString strokeColor{element.string("strokeColor").value_or(defaults.strokeColor().rawValue)};
    ColorString backgroundColor{
        element.string("backgroundColor").value_or(defaults.backgroundColor().rawValue)};
    const std::optional<std::string> fill = element.string("fillStyle");
    // Any text that was read is handed on as a fill style; the default stands in only when there
    // was none. The stroke style below works the same way.
    const FillStyle fillStyle = fill ? FillStyle::fromRawString(*fill) : defaults.fillStyle();
    const double strokeWidth =
        element.nonNegativeNumber("strokeWidth").value_or(defaults.strokeWidth().value());
    const std::optional<std::string> stroke = element.string("strokeStyle");
    const StrokeStyle strokeStyle = stroke ? StrokeStyle::fromRawString(*stroke) : defaults.strokeStyle();
    const std::optional<std::int64_t> roughness = element.integer("roughness");
    // The stored object is tried first; the older key is consulted only when that gave nothing.
    std::optional<ElementRoundness> rounding = roundness(element);
    if (!rounding)
        rounding = legacyRoundness(element, type);
    const double opacity = element.opacityNumber("opacity").value_or(defaults.opacity().value().value());
    // Every value is within the constructors' ranges by now.
    return VANTIRO_MUST(ElementStyle::make(std::move(strokeColor), std::move(backgroundColor), fillStyle,
                                           VANTIRO_MUST(Scalar::make(strokeWidth)), strokeStyle,
                                           roughness ? OpenInteger{*roughness} : defaults.roughness(),
                                           std::move(rounding),
                                           VANTIRO_MUST(Opacity::make(VANTIRO_MUST(Scalar::make(opacity))))));
}

// Keeps the usable entries in stored order, duplicates included. A missing key gives an empty list
// without a report.
std::vector<GroupID> groupIDs(const ExcalidrawFieldReader& element) {
    const JSONValue* stored = element.find("groupIds");
    if (stored == nullptr)
        return {};
    const JSONValue::Elements* entries = stored->asArray();
    if (entries == nullptr) {
        element.report(Code::invalidFieldRepaired, "groupIds");
        return {};
    }
    std::vector<GroupID> groups;
    groups.reserve(entries->size());
    // `k` counts stored entries, not kept ones. If the second of three is a number, the other two
    // can still be kept and the report points to index 1.
    for (std::size_t k = 0; k < entries->size(); ++k) {
        const std::optional<std::string_view> text = (*entries)[k].asString();
        std::optional<GroupID> group = text ? GroupID::fromRawValue(std::string(*text)) : std::nullopt;
        if (group)
            groups.push_back(std::move(*group));
        else
            element.report(Code::invalidFieldRepaired, "groupIds", k);
    }
    return groups;
}

// Null is the ordinary way to say that the element is in no frame, so it passes silently like a
// missing key.
std::optional<ElementID> frameID(const ExcalidrawFieldReader& element) {
    const JSONValue* stored = element.find("frameId");
    if (stored == nullptr || stored->isNull())
        return std::nullopt;
    if (const std::optional<std::string_view> text = stored->asString())
        if (std::optional<ElementID> id = ElementID::fromRawValue(std::string(*text)))
            return id;
    element.report(Code::invalidFieldRepaired, "frameId");
    return std::nullopt;
}

// Reports nothing itself, so the caller can name the exact place. The view refers to text held by
// the object, and boundElement copies it before returning.
std::optional<std::string_view> nonEmptyText(const JSONObject& object, std::string_view key) {
    const JSONValue* stored = object[key];
    const std::optional<std::string_view> text = stored ? stored->asString() : std::nullopt;
    if (!text || text->empty())
        return std::nullopt;
    return text;
}

// Checks the entry, then its id, then its type, and stops at the first failure, so a dropped entry
// yields one report. `k` is its index in the stored list.
std::optional<BoundElement> boundElement(const JSONValue& entry, const ExcalidrawFieldReader& element,
                                         std::size_t k) {
    const JSONObject* object = entry.asObject();
    if (object == nullptr) {
        element.report(Code::invalidFieldRepaired, "boundElements", k);
        return std::nullopt;
    }
    // Builds the full path, such as ["elements", i, "boundElements", k, "id"], which names the bad
    // key and not just the entry.
    const auto reportInside = [&](std::string_view key) {
        element.report(Code::invalidFieldRepaired,
                       element.location().field("boundElements").index(k).field(key));
    };
    const std::optional<std::string_view> id = nonEmptyText(*object, "id");
    if (!id) {
        reportInside("id");
        return std::nullopt;
    }
    const std::optional<std::string_view> type = nonEmptyText(*object, "type");
    if (!type) {
        reportInside("type");
        return std::nullopt;
    }
    static const ElementKeySet known{"id", "type"};
    // Unwrapping the id relies on the check for non-empty text above. The type may be any text and
    // is kept as it stands.
    return BoundElement{VANTIRO_MUST(ElementID::fromRawValue(std::string(*id))),
                        OpenString{std::string(*type)}, extraProperties(*object, {&known})};
}

// Missing and null give no list; a value of another kind does too, but with a report. Otherwise
// bad entries are dropped one at a time and the rest keep their order.
std::optional<std::vector<BoundElement>> boundElements(const ExcalidrawFieldReader& element) {
    const JSONValue* stored = element.find("boundElements");
    if (stored == nullptr || stored->isNull())
        return std::nullopt;
    const JSONValue::Elements* entries = stored->asArray();
    if (entries == nullptr) {
        element.report(Code::invalidFieldRepaired, "boundElements");
        return std::nullopt;
    }
    // Entries all dropped still leave a list: empty and absent are different stored values.
    std::vector<BoundElement> bound;
    bound.reserve(entries->size());
    for (std::size_t k = 0; k < entries->size(); ++k)
        if (std::optional<BoundElement> entry = boundElement((*entries)[k], element, k))
            bound.push_back(std::move(*entry));
    return bound;
}

// The object is copied whole and its content is not looked into; a value that is neither null nor
// an object is reported and dropped.
std::optional<JSONObject> customData(const ExcalidrawFieldReader& element) {
    const JSONValue* stored = element.find("customData");
    if (stored == nullptr || stored->isNull())
        return std::nullopt;
    if (const JSONObject* object = stored->asObject())
        return *object;
    element.report(Code::invalidFieldRepaired, "customData");
    return std::nullopt;
}

// The stored integer, or one the provider makes when it is missing or unusable.
template <typename Make>
std::int64_t integerOrMade(const ExcalidrawFieldReader& element, std::string_view key, const Make& make) {
    // `make` is a callable and not a ready value, so the random source and the clock are left
    // alone when the stored integer is usable.
    const std::optional<std::int64_t> stored = element.integer(key);
    return stored ? *stored : make();
}

} // namespace

namespace ElementCommonFieldsReader {

// The members of a braced initialiser are evaluated in order, so the record is filled in reading order.
StoredCommonFields read(const ExcalidrawFieldReader& element, const ExcalidrawRestoreLimits& limits,
                        const ElementProviders& providers) {
    // Comes first, so a generated id is the first provider call and the first report of the
    // element.
    ElementID id = identifier(element, providers);
    // A missing or unusable type becomes "unknown". It is held in a local because style needs it
    // before it is moved into the result.
    std::string type = element.nonEmptyString("type").value_or("unknown");
    std::optional<FractionalIndex> index = orderKey(element);
    // Both geometries come from one pass over the numbers, so a bad coordinate is not reported
    // twice.
    const ReadGeometry read = geometry(element, limits);
    // The type is moved out only after `.common` is complete, since style still reads it there.
    // Seed and version nonce draw from the same random source in that order; swapping them would
    // swap the made values. An unusable version becomes 1.
    return StoredCommonFields{
        .common =
            ElementCommon{
                .id = std::move(id),
                .index = std::move(index),
                .geometry = read.frame,
                .style = style(element, type),
                .seed = integerOrMade(element, "seed", [&] { return providers.random.nextInt(); }),
                .version = element.positiveInteger("version", largestStoredVersion).value_or(1),
                .versionNonce =
                    integerOrMade(element, "versionNonce", [&] { return providers.random.nextInt(); }),
                .updated = integerOrMade(element, "updated", [&] { return providers.clock.now(); }),
                .relationships =
                    ElementRelationships{groupIDs(element), frameID(element), boundElements(element)},
                .customData = customData(element),
                .link = element.optionalString("link"),
                .locked = element.boolean("locked").value_or(false),
                .isDeleted = element.boolean("isDeleted").value_or(false),
            },
        .type = std::move(type),
        .pointGeometry = read.points,
    };
}

} // namespace ElementCommonFieldsReader

} // namespace vantiro
