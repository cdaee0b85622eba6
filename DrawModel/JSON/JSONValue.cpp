/*
 * Builds, reads, compares and hashes JSON values. Each value is a kind, a double and one storage
 * slot: booleans and numbers live in the double, while strings, arrays and objects use the slot.
 * The string and array factories fill a block before any value can share it. The accessors check
 * the kind first, so asking for the wrong one gives no value or null. Equality and hashing go down
 * into nested values recursively.
 */
#include "DrawModel/JSON/JSONValue.hpp"

#include "DrawGeometry/GeometryHash.hpp"
#include "Platform/Unicode/Unicode.hpp"

#include <algorithm>
#include <new>
#include <utility>

namespace vantiro {

JSONValue JSONValue::string(std::string_view text) {
    return JSONValue(Kind::string, 0.0, JSONObject(JSONStorage::makeString(text)));
}

JSONValue JSONValue::array(Array elements) {
    return arrayFrom(elements);
}

namespace {

// One block: the header, a view of the elements, the elements.
std::size_t arrayPayloadBytes(std::size_t count) {
    return sizeof(JSONValue::Elements) + count * sizeof(JSONValue);
}

} // namespace

JSONValue JSONValue::arrayFrom(std::span<JSONValue> elements) {
    if (elements.empty())
        return JSONValue(Kind::array, 0.0, JSONObject());
    return arrayIn(JSONStorage::allocate(JSONStorage::BlockKind::array, arrayPayloadBytes(elements.size())),
                   elements);
}

JSONValue JSONValue::arrayFrom(std::span<JSONValue> elements, JSONStorage::Slab& slab) {
    // Where a view takes 16 bytes and a value 24, ten elements need 256 bytes and just fit the
    // default slab's limit of 4096 / 16; eleven get a block of their own.
    const std::size_t bytes = arrayPayloadBytes(elements.size());
    if (elements.empty() || bytes > slab.largestBlock())
        return arrayFrom(elements);
    return arrayIn(slab.allocate(JSONStorage::BlockKind::array, bytes), elements);
}

// Places the elements behind the space for the view, then builds the view at the payload's start.
// The header needs room for both and must arrive with one reference, which the new handle takes
// over. The caller's elements are left moved-from, without their blocks.
JSONValue JSONValue::arrayIn(JSONStorage::Header* header, std::span<JSONValue> elements) {
    auto* first = reinterpret_cast<JSONValue*>(JSONStorage::payload(header) + sizeof(Elements));
    for (std::size_t i = 0; i < elements.size(); ++i)
        new (first + i) JSONValue(std::move(elements[i]));
    header->count = elements.size();
    new (JSONStorage::payload(header)) Elements(first, elements.size());
    return JSONValue(Kind::array, 0.0, JSONObject(JSONStorage::Handle(header)));
}

std::optional<bool> JSONValue::asBoolean() const {
    if (kind_ != Kind::boolean)
        return std::nullopt;
    return scalar_ != 0.0;
}

std::optional<JSONNumber> JSONValue::asNumber() const {
    if (kind_ != Kind::number)
        return std::nullopt;
    return JSONNumber::from(scalar_);
}

std::optional<std::string_view> JSONValue::asString() const {
    if (kind_ != Kind::string)
        return std::nullopt;
    // An empty string has no block and still comes back as an empty view, not as no value.
    return JSONStorage::stringOf(shared_.storage_.get());
}

const JSONValue::Elements* JSONValue::asArray() const {
    if (kind_ != Kind::array)
        return nullptr;
    // Empty arrays have no block, so they share one static empty view; null is kept for values
    // that are not arrays.
    if (!shared_.storage_) {
        static const Elements none;
        return &none;
    }
    return std::launder(reinterpret_cast<const Elements*>(JSONStorage::payload(shared_.storage_.get())));
}

const JSONObject* JSONValue::asObject() const {
    // Points at this value's own slot and not into the block, so the pointer ends with this value.
    return kind_ == Kind::object ? &shared_ : nullptr;
}

bool operator==(const JSONValue& a, const JSONValue& b) {
    if (a.kind_ != b.kind_)
        return false;
    switch (a.kind()) {
    case JSONValue::Kind::boolean:
        return a.scalar_ == b.scalar_;
    case JSONValue::Kind::number:
        return a.scalar_ == b.scalar_;
    case JSONValue::Kind::string:
        return Unicode::canonicallyEqual(*a.asString(), *b.asString());
    case JSONValue::Kind::array: {
        const JSONValue::Elements* left = a.asArray();
        const JSONValue::Elements* right = b.asArray();
        // Copies share a block and so the same view, which settles their equality without walking
        // the elements.
        return left == right || std::equal(left->begin(), left->end(), right->begin(), right->end());
    }
    case JSONValue::Kind::object:
        return *a.asObject() == *b.asObject();
    case JSONValue::Kind::null:
        return true;
    }
    return false;
}

} // namespace vantiro

std::size_t std::hash<vantiro::JSONValue>::operator()(const vantiro::JSONValue& value) const {
    std::size_t seed = static_cast<std::size_t>(value.kind());
    switch (value.kind()) {
    case vantiro::JSONValue::Kind::boolean:
        vantiro::GeometryHash::combine(seed, *value.asBoolean() ? 1 : 0);
        break;
    case vantiro::JSONValue::Kind::number:
        vantiro::GeometryHash::combine(seed, std::hash<vantiro::JSONNumber>{}(*value.asNumber()));
        break;
    case vantiro::JSONValue::Kind::string:
        // Has to ignore the same spelling differences as canonicallyEqual, or equal strings would
        // hash apart.
        vantiro::GeometryHash::combine(seed, vantiro::Unicode::canonicalHash(*value.asString()));
        break;
    case vantiro::JSONValue::Kind::array:
        vantiro::GeometryHash::combine(seed, value.asArray()->size());
        for (const vantiro::JSONValue& element : *value.asArray())
            vantiro::GeometryHash::combine(seed, (*this)(element));
        break;
    case vantiro::JSONValue::Kind::object:
        vantiro::GeometryHash::combine(seed, std::hash<vantiro::JSONObject>{}(*value.asObject()));
        break;
    case vantiro::JSONValue::Kind::null:
        break;
    }
    return seed;
}

namespace vantiro {} // namespace vantiro
