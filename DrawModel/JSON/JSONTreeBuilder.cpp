#include "DrawModel/JSON/JSONTreeBuilder.hpp"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <optional>
#include <span>
#include <utility>

namespace vantiro {

namespace {

std::size_t slotOf(std::string_view text, std::size_t slots) {
    std::uint32_t hash = 2166136261u;
    for (const char c : text)
        hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
    return hash % slots;
}

} // namespace

// Finished values wait on a stack until their container closes; keys of open objects wait on their own
// stack, one per member value.
bool JSONTreeBuilder::endArray(std::size_t count) {
    const std::size_t first = values_.size() - count;
    const std::span<JSONValue> elements = std::span(values_).subspan(first);
    // Only arrays of numbers share slabs: the points of lines and ink, which the element readers turn into
    // the model's points and let go. Other small arrays are more often kept, and would keep a slab.
    const bool numbers = std::all_of(elements.begin(), elements.end(), [](const JSONValue& element) {
        return element.kind() == JSONValue::Kind::number;
    });
    JSONValue array =
        numbers ? JSONValue::arrayFrom(elements, numberArrays_) : JSONValue::arrayFrom(elements);
    values_.resize(first);
    values_.push_back(std::move(array));
    return true;
}

bool JSONTreeBuilder::endObject(std::size_t count) {
    return endObjectIn(count, nullptr);
}

bool JSONTreeBuilder::endObjectIn(std::size_t count, JSONStorage::Slab* slab, JSONObject::KeyRank rank) {
    const std::size_t firstValue = values_.size() - count;
    const std::size_t firstKey = keys_.size() - count;
    JSONObject object = JSONObject::fromKeysAndValues(std::span(keys_).subspan(firstKey),
                                                      std::span(values_).subspan(firstValue), slab, rank);
    values_.resize(firstValue);
    keys_.resize(firstKey);
    values_.push_back(JSONValue::object(std::move(object)));
    return true;
}

bool JSONTreeBuilder::string(std::string_view text) {
    if (text.empty() || text.size() > longestSharedString) {
        values_.push_back(JSONValue::string(text));
        return true;
    }
    JSONValue& recent = recentStrings_[slotOf(text, sharedStringSlots)];
    if (recent.asString() != text)
        recent = JSONValue::string(text);
    values_.push_back(recent);
    return true;
}

std::expected<JSONValue, JSONValueError> JSONTreeBuilder::read(std::string_view bytes,
                                                               const JSONValue::Limits& limits) {
    const JSON::ReadOptions options{static_cast<std::size_t>(limits.maximumDepth()), textPassed_};
    const std::expected<void, JSON::ReadError> read = JSON::read(bytes, options, *this);
    if (!read) {
        if (read.error() == JSON::ReadError::tooDeep)
            return std::unexpected(JSONValueError::nestingLimitExceeded(limits.maximumDepth()));
        return std::unexpected(JSONValueError::invalidData());
    }
    if (sawNonFiniteNumber_)
        return std::unexpected(JSONValueError::nonFiniteNumber());
    return std::move(values_.back());
}

} // namespace vantiro
