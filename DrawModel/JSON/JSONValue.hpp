// The open JSON tree: carries the parts of a document that the model does not understand through a load
// and a save unchanged, the unknown keys of every stored record, custom data and unsupported elements whole.
// JSONValue and JSONObject are defined together because each holds the other: a value may be an object,
// and an object's members are values. Read under a nesting limit, written with sorted keys; strings, arrays
// and objects are immutable and shared, so copying a value or an object (which happens with every element
// copy) copies one pointer; changes build a new member list and leave the old one to its other holders.
//
// Equality: same case and equal payloads; numbers as doubles (1 equals 1.0, 0 equals -0), strings by
// canonical equivalence, arrays in order, objects regardless of member order. A number never equals a
// string or a boolean. Hashes agree with equality.
//
// Object keys compare by canonical equivalence: a precomposed and a decomposed spelling are the same key.
// Members are kept in ascending key order (Unicode scalar values of the NFC-composed keys, plain byte
// order for ASCII), which is the order of sortedKeys(), members() and the written form.
#pragma once

#include "DrawModel/JSON/JSONNumber.hpp"
#include "DrawModel/JSON/JSONStorage.hpp"
#include "DrawModel/JSON/JSONValueError.hpp"

#include <cstddef>
#include <expected>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vantiro {

namespace JSON {
class Writer;
}

class JSONValue;
class JSONTreeBuilder;

class JSONObject {
public:
    // One member: the key as it was given (not normalised) and its value. Completed after JSONValue, which
    // it holds.
    struct Member;

    // The empty object; allocates nothing.
    JSONObject() = default;
    // The members in any order; where keys repeat (canonically), the last one survives.
    explicit JSONObject(std::vector<Member> members);
    JSONObject(std::initializer_list<Member> members);

    // The value of the member, or null when the key is missing. The pointer lives as long as this
    // object is neither assigned nor destroyed.
    const JSONValue* operator[](std::string_view key) const;
    bool contains(std::string_view key) const;

    // Sets the member to the value; no value removes the key (a missing key stays missing).
    void setValue(std::optional<JSONValue> value, std::string_view key);

    // The keys in ascending order.
    std::vector<std::string> sortedKeys() const;
    // The members in ascending key order.
    std::span<const Member> members() const;
    std::size_t size() const;
    bool empty() const { return size() == 0; }

    // This object's members with every member of `other` set over them: on a shared key other's value
    // wins.
    JSONObject merging(const JSONObject& other) const;
    // As merging, except that where both hold an object under the same key, that member becomes the
    // deep merge of the two objects. Recursion is bounded by the nesting of `other`.
    JSONObject deepMerging(const JSONObject& other) const;

    // Same number of members and, for every key of one, the other has the key with an equal value.
    friend bool operator==(const JSONObject& a, const JSONObject& b);

    // The place of a key among a reader's fixed list of plain ASCII keys in ascending byte order (below
    // 64), or noRank for a key not on the list.
    using KeyRank = std::size_t (*)(std::string_view key);
    static constexpr std::size_t noRank = static_cast<std::size_t>(-1);

    // Moves the members out of the two lists (one value per key, in the same order); where keys repeat
    // (canonically), the last one survives. The fast way to build an object from parsed parts; a reader
    // that builds many objects of one sort may hand over a slab for their members, and the ranks of the
    // keys such objects hold: an object whose keys are all ranked is put in order by rank, without
    // comparing keys, whatever order they came in.
    static JSONObject fromKeysAndValues(std::span<std::string> keys, std::span<JSONValue> values,
                                        JSONStorage::Slab* slab = nullptr, KeyRank rank = nullptr);

private:
    friend class JSONValue;
    explicit JSONObject(JSONStorage::Handle storage) : storage_(std::move(storage)) {}

    // The member block, empty when there are no members. JSONValue keeps the blocks of its strings and
    // arrays in the same slot; only an object's slot is ever read as members.
    JSONStorage::Handle storage_;
};

class JSONValue {
public:
    enum class Kind { boolean, number, string, array, object, null };
    // The elements of an array being built.
    using Array = std::vector<JSONValue>;
    // The elements of an array value, kept in the same block as the value's reference count.
    using Elements = std::span<const JSONValue>;

    // Reading and writing limits.
    class Limits {
    public:
        // No value when the depth is below 1.
        static std::optional<Limits> fromMaximumDepth(int maximumDepth) {
            if (maximumDepth < 1)
                return std::nullopt;
            return Limits(maximumDepth);
        }
        // maximumDepth 64.
        static Limits defaults() { return Limits(64); }
        // The deepest value allowed: the top value is at depth 1, each array element and member value
        // one deeper than its container; scalars count (5 in [[5]] is at depth 3).
        int maximumDepth() const { return maximumDepth_; }
        bool operator==(const Limits&) const = default;

    private:
        explicit Limits(int maximumDepth) : maximumDepth_(maximumDepth) {}
        int maximumDepth_;
    };

    enum class Formatting { compact, prettyPrinted };

    // null.
    JSONValue() = default;
    static JSONValue null() { return JSONValue(); }
    static JSONValue boolean(bool value) { return JSONValue(Kind::boolean, value ? 1.0 : 0.0, JSONObject()); }
    static JSONValue number(JSONNumber value) { return JSONValue(Kind::number, value.value(), JSONObject()); }
    static JSONValue string(std::string_view text);
    static JSONValue array(Array elements);
    // The array of the given elements, moved out of the span.
    static JSONValue arrayFrom(std::span<JSONValue> elements);
    // The same, with the block taken from the slab when it is small enough.
    static JSONValue arrayFrom(std::span<JSONValue> elements, JSONStorage::Slab& slab);
    static JSONValue object(JSONObject object) { return JSONValue(Kind::object, 0.0, std::move(object)); }

    Kind kind() const { return kind_; }
    bool isNull() const { return kind() == Kind::null; }
    std::optional<bool> asBoolean() const;
    std::optional<JSONNumber> asNumber() const;
    // A view into the shared text; valid while any copy of this value lives.
    std::optional<std::string_view> asString() const;
    // The shared elements or object; valid while any copy of this value lives. Null for other cases.
    const Elements* asArray() const;
    const JSONObject* asObject() const;

    // Reads one whole JSON text (standard JSON only, UTF-8). Depth is limited while reading, so nothing
    // deeper than the limit is ever built. Malformed text, invalid UTF-8 (including escaped lone
    // surrogates), empty input, trailing data and arrays or objects nested beyond the reader's own
    // ceiling of 512 levels (which only a limit above 512 lets through) give invalidData; a number that
    // is not a finite double gives nonFiniteNumber; no partial tree is returned.
    static std::expected<JSONValue, JSONValueError> decode(std::string_view bytes, const Limits& limits);
    // The same, with the tree built by the given builder: a reader that derives from JSONTreeBuilder learns
    // about the text on the same pass (a builder reads one text).
    static std::expected<JSONValue, JSONValueError> decode(std::string_view bytes, const Limits& limits,
                                                           JSONTreeBuilder& builder);

    // Writes the value as UTF-8 JSON after checking its depth (nothing is written when it is too deep).
    // Members are always written in ascending key order, so `sortedKeys` changes nothing. A string that
    // is not well-formed UTF-8, or arrays and objects nested beyond the writer's ceiling of 512 levels,
    // give invalidData.
    std::expected<std::string, JSONValueError> encode(bool sortedKeys, Formatting formatting,
                                                      const Limits& limits) const;

    // Writes the value into a writer that is already in use (the value of a member or an element of an
    // array it has open), so that a large document can be written part by part. The limit counts this
    // value as depth 1 and is checked first: a value too deep writes nothing. A string that is not
    // well-formed UTF-8 gives invalidData and leaves the writer's text incomplete.
    std::expected<void, JSONValueError> encode(JSON::Writer& writer, const Limits& limits) const;

    // Fails with nestingLimitExceeded(limit) when any value lies deeper than the limit. Iterative, so an
    // arbitrarily deep tree is checked without deep recursion.
    static std::expected<void, JSONValueError> validateDepth(const JSONValue& value, const Limits& limits);

    friend bool operator==(const JSONValue& a, const JSONValue& b);

private:
    // Moves the elements into a fresh array block.
    static JSONValue arrayIn(JSONStorage::Header* header, std::span<JSONValue> elements);

    JSONValue(Kind kind, double scalar, JSONObject shared)
        : kind_(kind), scalar_(scalar), shared_(std::move(shared)) {}

    // Every field is always set (no union), which keeps copies and moves plain member-wise operations.
    Kind kind_ = Kind::null;
    double scalar_ = 0.0; // the number, or 1 and 0 for true and false
    JSONObject shared_;   // an object's members; the shared text of a string or elements of an array
};

struct JSONObject::Member {
    std::string key;
    JSONValue value;
};

} // namespace vantiro

template <> struct std::hash<vantiro::JSONObject> {
    // Independent of the order members were given in; agrees with equality.
    std::size_t operator()(const vantiro::JSONObject& object) const;
};

template <> struct std::hash<vantiro::JSONValue> {
    std::size_t operator()(const vantiro::JSONValue& value) const;
};
