// Reading and writing JSON text: decode builds the value tree straight from the reader's events (no
// intermediate document), encode walks the tree into the writer.
#include "DrawModel/JSON/JSONValue.hpp"

#include "Platform/Json/JsonLimits.hpp"
#include "Platform/Json/JsonReader.hpp"
#include "Platform/Json/JsonWriter.hpp"

#include <cmath>
#include <iterator>
#include <utility>

namespace {

// Finished values wait on a stack until their container closes; keys of open objects wait on their own
// stack, one per member value.
class TreeBuilder final : public Json::ReadHandler {
public:
    bool sawNonFiniteNumber() const { return sawNonFiniteNumber_; }
    JSONValue take() { return std::move(values_.back()); }

    bool beginArray() override { return true; }
    bool endArray(std::size_t count) override {
        const auto first = values_.end() - static_cast<std::ptrdiff_t>(count);
        JSONValue::Array elements(std::make_move_iterator(first), std::make_move_iterator(values_.end()));
        values_.erase(first, values_.end());
        values_.push_back(JSONValue::array(std::move(elements)));
        return true;
    }
    bool beginObject() override { return true; }
    bool endObject(std::size_t count) override {
        const std::size_t firstValue = values_.size() - count;
        const std::size_t firstKey = keys_.size() - count;
        JSONObject object = JSONObject::fromKeysAndValues(std::span(keys_).subspan(firstKey),
                                                          std::span(values_).subspan(firstValue));
        values_.resize(firstValue);
        keys_.resize(firstKey);
        values_.push_back(JSONValue::object(std::move(object)));
        return true;
    }
    bool key(std::string_view key) override {
        keys_.emplace_back(key);
        return true;
    }
    bool string(std::string_view text) override {
        values_.push_back(JSONValue::string(text));
        return true;
    }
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

private:
    std::vector<JSONValue> values_;
    std::vector<std::string> keys_;
    bool sawNonFiniteNumber_ = false;
};

// Whether arrays and objects nest no deeper than the ceiling (the top value at depth 1). Iterative.
bool containersWithin(const JSONValue& value, std::size_t ceiling) {
    struct Pending {
        const JSONValue* value;
        std::size_t depth;
    };
    std::vector<Pending> pending{{&value, 1}};
    while (!pending.empty()) {
        const Pending next = pending.back();
        pending.pop_back();
        const auto visit = [&](const JSONValue& child) {
            if (child.kind() == JSONValue::Kind::array || child.kind() == JSONValue::Kind::object)
                pending.push_back({&child, next.depth + 1});
        };
        if (const JSONValue::Array* elements = next.value->asArray()) {
            if (next.depth > ceiling)
                return false;
            for (const JSONValue& element : *elements)
                visit(element);
        } else if (const JSONObject* object = next.value->asObject()) {
            if (next.depth > ceiling)
                return false;
            for (const JSONObject::Member& member : object->members())
                visit(member.value);
        }
    }
    return true;
}

// Recursion is bounded by the nesting ceiling, which encode checks first.
bool write(const JSONValue& value, Json::Writer& writer) {
    switch (value.kind()) {
    case JSONValue::Kind::boolean:
        writer.boolean(*value.asBoolean());
        return true;
    case JSONValue::Kind::number:
        return writer.number(value.asNumber()->value());
    case JSONValue::Kind::string:
        return writer.string(*value.asString());
    case JSONValue::Kind::array:
        writer.beginArray();
        for (const JSONValue& element : *value.asArray())
            if (!write(element, writer))
                return false;
        writer.endArray();
        return true;
    case JSONValue::Kind::object:
        writer.beginObject();
        for (const JSONObject::Member& member : value.asObject()->members())
            if (!writer.key(member.key) || !write(member.value, writer))
                return false;
        writer.endObject();
        return true;
    case JSONValue::Kind::null:
        writer.null();
        return true;
    }
    return false;
}

} // namespace

std::expected<JSONValue, JSONValueError> JSONValue::decode(std::string_view bytes, const Limits& limits) {
    TreeBuilder builder;
    const Json::ReadOptions options{static_cast<std::size_t>(limits.maximumDepth())};
    const std::expected<void, Json::ReadError> read = Json::read(bytes, options, builder);
    if (!read) {
        if (read.error() == Json::ReadError::tooDeep)
            return std::unexpected(JSONValueError::nestingLimitExceeded(limits.maximumDepth()));
        return std::unexpected(JSONValueError::invalidData());
    }
    if (builder.sawNonFiniteNumber())
        return std::unexpected(JSONValueError::nonFiniteNumber());
    return builder.take();
}

std::expected<std::string, JSONValueError> JSONValue::encode(bool sortedKeys, Formatting formatting,
                                                             const Limits& limits) const {
    // Members are stored in ascending key order, so the written order is sorted either way.
    (void)sortedKeys;
    if (const std::expected<void, JSONValueError> depth = validateDepth(*this, limits); !depth)
        return std::unexpected(depth.error());
    // A limit above the writer's own ceiling lets through trees it will not descend into.
    if (static_cast<std::size_t>(limits.maximumDepth()) > Json::nestingCeiling &&
        !containersWithin(*this, Json::nestingCeiling))
        return std::unexpected(JSONValueError::invalidData());
    Json::Writer writer(formatting == Formatting::prettyPrinted ? Json::Layout::pretty
                                                                : Json::Layout::compact);
    if (!write(*this, writer))
        return std::unexpected(JSONValueError::invalidData());
    return writer.take();
}

std::expected<void, JSONValueError> JSONValue::validateDepth(const JSONValue& value, const Limits& limits) {
    const int maximumDepth = limits.maximumDepth();
    struct Pending {
        const JSONValue* value;
        int depth;
    };
    std::vector<Pending> pending{{&value, 1}};
    while (!pending.empty()) {
        const Pending next = pending.back();
        pending.pop_back();
        if (maximumDepth < next.depth)
            return std::unexpected(JSONValueError::nestingLimitExceeded(maximumDepth));
        // Only containers are revisited; a scalar child is checked on the spot.
        const auto visit = [&](const JSONValue& child) {
            const Kind kind = child.kind();
            if (kind == Kind::array || kind == Kind::object)
                pending.push_back({&child, next.depth + 1});
            return next.depth + 1 <= maximumDepth;
        };
        if (const Array* elements = next.value->asArray()) {
            for (const JSONValue& element : *elements)
                if (!visit(element))
                    return std::unexpected(JSONValueError::nestingLimitExceeded(maximumDepth));
        } else if (const JSONObject* object = next.value->asObject()) {
            for (const JSONObject::Member& member : object->members())
                if (!visit(member.value))
                    return std::unexpected(JSONValueError::nestingLimitExceeded(maximumDepth));
        }
    }
    return {};
}
