/*
 * Writes the keys shared by elements into a member list, the counterpart of the common fields
 * reader. Conversions that can fail run first, so an error returns before the list has been
 * touched; the keys are then appended from the converted values and the element's own fields.
 * Helpers handle the nested objects, put unknown keys back and write null for absent optional
 * values. The index given by the caller is used for the path of an error, not for the output.
 */
#include "DrawPersistence/Elements/ElementCommonFieldsWriter.hpp"

#include "DrawPersistence/Elements/ElementKeySet.hpp"
#include "DrawPersistence/Elements/ExcalidrawFieldReader.hpp"
#include "Platform/Expected.hpp"

namespace vantiro {

namespace {

DocumentLocation elementLocation(std::size_t index) {
    return DocumentLocation{DocumentLocation::Component::field("elements"),
                            DocumentLocation::Component::index(index)};
}

// JSON numbers are written as doubles here, and an integer that a double cannot hold is refused
// instead of rounded. For example 9007199254740992 is exact, while 9007199254740993 is not and
// fails with the path of its key.
std::expected<JSONValue, ExcalidrawCodecError> exactInteger(std::int64_t integer, std::size_t index,
                                                            std::string_view key) {
    if (const std::optional<double> value = StoredJSON::exactDouble(integer))
        return StoredJSON::number(*value);
    return std::unexpected(
        ExcalidrawCodecError::integerNotExactlyRepresentable(elementLocation(index).appendingField(key)));
}

// An absent roundness is written as null, which the reader takes as sharp edges without a report.
std::expected<JSONValue, ExcalidrawCodecError> roundness(const std::optional<ElementRoundness>& roundness,
                                                         std::size_t index) {
    if (!roundness)
        return JSONValue::null();
    // The type is the one part that can fail, so it is converted before any member is built.
    const std::optional<double> type = StoredJSON::exactDouble(roundness->type.rawValue);
    if (!type)
        return std::unexpected(ExcalidrawCodecError::integerNotExactlyRepresentable(
            elementLocation(index).appendingField("roundness").appendingField("type")));
    static const ElementKeySet known{"type", "value"};
    StoredJSON::Members members;
    // Filtering out "type" and "value" keeps an extra property of the same name from adding a
    // second member beside the typed one.
    StoredJSON::appendKept(members, extraProperties(roundness->extraProperties, {&known}));
    members.push_back({"type", StoredJSON::number(*type)});
    // The key is left out when there is no value; writing null would make the reader drop the
    // whole roundness as unusable.
    if (roundness->value)
        members.push_back({"value", StoredJSON::number(*roundness->value)});
    return JSONValue::object(std::move(members).build());
}

// No groups give an empty array, not null, because the reader expects an array whenever the key is
// present.
JSONValue groupIDs(const std::vector<GroupID>& groups) {
    JSONValue::Array stored;
    stored.reserve(groups.size());
    for (const GroupID& group : groups)
        stored.push_back(JSONValue::string(group.rawValue()));
    return JSONValue::array(std::move(stored));
}

// Null stands for no list and [] for an empty one; the reader keeps the two apart, so they must
// not be merged here.
JSONValue boundElements(const std::optional<std::vector<BoundElement>>& bound) {
    if (!bound)
        return JSONValue::null();
    static const ElementKeySet known{"id", "type"};
    JSONValue::Array stored;
    stored.reserve(bound->size());
    for (const BoundElement& entry : *bound) {
        StoredJSON::Members members;
        // As with roundness, the typed id and type take precedence over extras of the same name.
        StoredJSON::appendKept(members, extraProperties(entry.extraProperties, {&known}));
        members.push_back({"id", JSONValue::string(entry.id.rawValue())});
        members.push_back({"type", JSONValue::string(entry.type.rawValue)});
        stored.push_back(JSONValue::object(std::move(members).build()));
    }
    return JSONValue::array(std::move(stored));
}

// Takes a pointer so that callers can pass the text inside an optional, or nullptr for none. Empty
// text is still written as text, not as null.
JSONValue optionalText(const std::string* text) {
    return text ? JSONValue::string(*text) : JSONValue::null();
}

} // namespace

namespace ElementCommonFieldsWriter {

// The caller supplies `type` and `position` because they are not taken from the common fields: for
// lines and strokes the stored x and y can differ from the frame's corner.
std::expected<void, ExcalidrawCodecError> appendCommonKeys(StoredJSON::Members& members,
                                                           const Element& element, std::string_view type,
                                                           Point position, std::size_t index) {
    using StoredJSON::number;
    const ElementCommon& common = element.common();
    const ElementStyle& style = common.style;
    const Rect& frame = common.geometry.frame;
    const ElementRelationships& relationships = common.relationships;

    // In the order whose first failure is reported.
    JSONValue roughness = VANTIRO_TRY(exactInteger(style.roughness().rawValue, index, "roughness"));
    JSONValue rounding = VANTIRO_TRY(roundness(style.roundness(), index));
    JSONValue seed = VANTIRO_TRY(exactInteger(common.seed, index, "seed"));
    JSONValue version = VANTIRO_TRY(exactInteger(common.version, index, "version"));
    JSONValue versionNonce = VANTIRO_TRY(exactInteger(common.versionNonce, index, "versionNonce"));
    JSONValue updated = VANTIRO_TRY(exactInteger(common.updated, index, "updated"));

    // Nothing from here on returns an error, so the list receives either the full set of keys or
    // none.
    members.push_back({"id", JSONValue::string(common.id.rawValue())});
    members.push_back({"type", JSONValue::string(type)});
    members.push_back({"index", optionalText(common.index ? &common.index->rawValue() : nullptr)});
    members.push_back({"x", number(position.x)});
    members.push_back({"y", number(position.y)});
    // The size comes from the normalised frame, while x and y came from `position`. An element
    // read with a width of -4 is therefore written with 4.
    members.push_back({"width", number(frame.width())});
    members.push_back({"height", number(frame.height())});
    members.push_back({"angle", number(common.geometry.angle.radians())});
    members.push_back({"strokeColor", JSONValue::string(style.strokeColor().rawValue)});
    members.push_back({"backgroundColor", JSONValue::string(style.backgroundColor().rawValue)});
    members.push_back({"fillStyle", JSONValue::string(style.fillStyle().rawString())});
    members.push_back({"strokeWidth", number(style.strokeWidth())});
    members.push_back({"strokeStyle", JSONValue::string(style.strokeStyle().rawString())});
    members.push_back({"roughness", std::move(roughness)});
    members.push_back({"roundness", std::move(rounding)});
    members.push_back({"opacity", number(style.opacity().value())});
    members.push_back({"seed", std::move(seed)});
    members.push_back({"version", std::move(version)});
    members.push_back({"versionNonce", std::move(versionNonce)});
    members.push_back({"updated", std::move(updated)});
    members.push_back({"groupIds", groupIDs(relationships.groupIDs)});
    members.push_back(
        {"frameId", optionalText(relationships.frameID ? &relationships.frameID->rawValue() : nullptr)});
    members.push_back({"boundElements", boundElements(relationships.boundElements)});
    members.push_back({"link", optionalText(common.link ? &*common.link : nullptr)});
    members.push_back({"locked", JSONValue::boolean(common.locked)});
    members.push_back({"isDeleted", JSONValue::boolean(common.isDeleted)});

    // An unsupported element writes no custom data it was not read with.
    const UnsupportedElement* unsupported = element.kind().asUnsupported();
    if (common.customData)
        members.push_back({"customData", JSONValue::object(*common.customData)});
    else if (unsupported == nullptr || unsupported->rawObject.contains("customData"))
        members.push_back({"customData", JSONValue::null()});
    return {};
}

} // namespace ElementCommonFieldsWriter

} // namespace vantiro
