// An open JSON object: the unknown keys of every stored record, custom data, and unsupported elements
// whole. Its members are immutable and shared, so copying an object (which happens with every element
// copy) copies one pointer; changes build a new member list and leave the old one to its other holders.
//
// Keys compare by canonical equivalence: a precomposed and a decomposed spelling are the same key.
// Members are kept in ascending key order (Unicode scalar values of the NFC-composed keys, plain byte
// order for ASCII), which is the order of sortedKeys(), members() and the written form. Member order is
// not part of the value.
#pragma once

#include "DrawModel/JSON/JSONStorage.hpp"

#include <cstddef>
#include <functional>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vantiro {

class JSONValue;

class JSONObject {
public:
    // One member: the key as it was given (not normalised) and its value. Defined in JSONValue.hpp.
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

    // Moves the members out of the two lists (one value per key, in the same order); where keys repeat
    // (canonically), the last one survives. The fast way to build an object from parsed parts; a reader
    // that builds many objects of one sort may hand over a slab for their members.
    static JSONObject fromKeysAndValues(std::span<std::string> keys, std::span<JSONValue> values,
                                        JSONStorage::Slab* slab = nullptr);

private:
    friend class JSONValue;
    explicit JSONObject(JSONStorage::Handle storage) : storage_(std::move(storage)) {}

    // The member block, empty when there are no members. JSONValue keeps the blocks of its strings and
    // arrays in the same slot; only an object's slot is ever read as members.
    JSONStorage::Handle storage_;
};

} // namespace vantiro

template <> struct std::hash<vantiro::JSONObject> {
    // Independent of the order members were given in; agrees with equality.
    std::size_t operator()(const vantiro::JSONObject& object) const;
};

#include "DrawModel/JSON/JSONValue.hpp"
