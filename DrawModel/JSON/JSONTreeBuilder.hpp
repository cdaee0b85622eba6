// Builds a JSONValue tree from the JSON reader's events for JSONValue::decode. Readers that want to learn
// more about a text while it is parsed derive from it, watch the events, pass each one on, and hand
// themselves to JSONValue::decode.
#pragma once

#include "DrawModel/JSON/JSONValue.hpp"
#include "Platform/JSON/JSONReader.hpp"

#include <array>
#include <cstddef>
#include <expected>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vantiro {

class JSONTreeBuilder : public JSON::ReadHandler {
public:
    bool beginArray() override { return true; }
    bool endArray(std::size_t count) override;
    bool beginObject() override { return true; }
    bool endObject(std::size_t count) override;
    // The scalars are defined here, so that a deriving reader's calls to them are inlined.
    bool key(std::string_view key) override {
        keys_.emplace_back(key);
        return true;
    }
    bool string(std::string_view text) override;
    bool number(double value) override {
        // Keep reading: a malformed text must still come out as invalid data, whatever number it holds.
        const std::optional<JSONNumber> number = JSONNumber::from(value);
        if (!number) {
            sawNonFiniteNumber_ = true;
            values_.push_back(JSONValue::null());
            return true;
        }
        values_.push_back(JSONValue::number(*number));
        return true;
    }
    bool boolean(bool value) override {
        values_.push_back(JSONValue::boolean(value));
        return true;
    }
    bool null() override {
        values_.push_back(JSONValue::null());
        return true;
    }

    // The value finished last: after a whole text, the top value.
    const JSONValue& last() const { return values_.back(); }
    // The value finished last, taken out: its place is left holding null, so that the builder no longer
    // shares the tree.
    JSONValue takeLast() { return std::exchange(values_.back(), JSONValue()); }

    // Set before the read: the text is then read piece by piece, and this hears after each piece how many
    // bytes from its start lie behind for good (JSON::ReadOptions::passed).
    void whenTextPassed(std::function<void(std::size_t)> passed) { textPassed_ = std::move(passed); }

protected:
    // endObject, with the members' block from the slab when it fits there, ordered by the ranks of the
    // keys when they all have one (JSONObject::fromKeysAndValues).
    bool endObjectIn(std::size_t count, JSONStorage::Slab* slab, JSONObject::KeyRank rank = nullptr);

private:
    friend class JSONValue;
    // Reads one whole text under the limits into the builder's tree, with the errors of JSONValue::decode,
    // which is the one caller.
    std::expected<JSONValue, JSONValueError> read(std::string_view bytes, const JSONValue::Limits& limits);

    // Short strings repeat a lot in stored documents (types, colours, style names); the last string seen
    // in each slot is shared instead of copied again. Strings are immutable, so sharing is invisible.
    static constexpr std::size_t sharedStringSlots = 64;
    static constexpr std::size_t longestSharedString = 24;

    std::vector<JSONValue> values_;
    std::vector<std::string> keys_;
    std::array<JSONValue, sharedStringSlots> recentStrings_;
    JSONStorage::Slab numberArrays_;
    bool sawNonFiniteNumber_ = false;
    std::function<void(std::size_t)> textPassed_;
};

} // namespace vantiro
