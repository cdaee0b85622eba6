// Reading and writing JSON text: decode builds the value tree straight from the reader's events (no
// intermediate document, see JSONTreeBuilder), encode walks the tree into the writer.
#include "DrawModel/JSON/JSONValue.hpp"

#include "DrawModel/JSON/JSONTreeBuilder.hpp"

#include "Platform/Expected.hpp"
#include "Platform/JSON/JSONLimits.hpp"
#include "Platform/JSON/JSONReader.hpp"
#include "Platform/JSON/JSONWriter.hpp"

#include <cmath>
#include <iterator>
#include <utility>

namespace vantiro {

namespace {

// Whether arrays and objects nest no deeper than the ceiling (the top value at depth 1). Iterative.
bool containersWithin(const JSONValue& value, std::size_t ceiling) {
    // An explicit stack stands in for recursion, so the depth of the tree costs heap memory and
    // not call stack. The pointers refer into the tree, which must not change during the walk.
    struct Pending {
        const JSONValue* value;
        std::size_t depth;
    };
    std::vector<Pending> pending{{&value, 1}};
    while (!pending.empty()) {
        const Pending next = pending.back();
        pending.pop_back();
        const auto visit = [&](const JSONValue& child) {
            // Scalars are not pushed, since this measure counts containers alone: with a ceiling
            // of 2, [[1]] passes although the number sits a level further down, and [[[]]] fails
            // at its innermost array.
            if (child.kind() == JSONValue::Kind::array || child.kind() == JSONValue::Kind::object)
                pending.push_back({&child, next.depth + 1});
        };
        if (const JSONValue::Elements* elements = next.value->asArray()) {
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
bool write(const JSONValue& value, JSON::Writer& writer) {
    // A false from the writer for a number, string or key ends the whole walk at once. Arrays and
    // objects already begun are then left without their end, so what the writer holds after a
    // failure is not complete JSON.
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
        // The key has to go out before its value; the short circuit keeps a value from being
        // written after a key the writer refused.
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
    // The builder lives for this one call. The overload below works on a builder the caller
    // supplies.
    JSONTreeBuilder builder;
    return builder.read(bytes, limits);
}

std::expected<JSONValue, JSONValueError> JSONValue::decode(std::string_view bytes, const Limits& limits,
                                                           JSONTreeBuilder& builder) {
    return builder.read(bytes, limits);
}

std::expected<std::string, JSONValueError> JSONValue::encode(bool sortedKeys, Formatting formatting,
                                                             const Limits& limits) const {
    // Members are stored in ascending key order, so the written order is sorted either way.
    (void)sortedKeys;
    // The caller's limit is tested first, so a tree that breaks it is reported with that limit.
    // The ceiling test below gives plain invalidData. It is skipped when the limit is no higher
    // than the ceiling, because validateDepth counts scalars as well and has then already proved
    // the containers shallow enough.
    VANTIRO_TRY(validateDepth(*this, limits));
    // A limit above the writer's own ceiling lets through trees it will not descend into.
    if (static_cast<std::size_t>(limits.maximumDepth()) > JSON::nestingCeiling &&
        !containersWithin(*this, JSON::nestingCeiling))
        return std::unexpected(JSONValueError::invalidData());
    JSON::Writer writer(formatting == Formatting::prettyPrinted ? JSON::Layout::pretty
                                                                : JSON::Layout::compact);
    // Partial text is dropped together with the local writer when this fails.
    if (!write(*this, writer))
        return std::unexpected(JSONValueError::invalidData());
    return writer.take();
}

// Writes into a writer the caller owns. Both depth tests run before the first write, so a depth
// failure leaves the writer as it was; a failure inside write leaves behind whatever had been
// written up to that point.
std::expected<void, JSONValueError> JSONValue::encode(JSON::Writer& writer, const Limits& limits) const {
    VANTIRO_TRY(validateDepth(*this, limits));
    // A negative limit would turn into a huge number in this cast, but it cannot get here:
    // validateDepth has already refused the top value at depth 1.
    if (static_cast<std::size_t>(limits.maximumDepth()) > JSON::nestingCeiling &&
        !containersWithin(*this, JSON::nestingCeiling))
        return std::unexpected(JSONValueError::invalidData());
    if (!write(*this, writer))
        return std::unexpected(JSONValueError::invalidData());
    return {};
}

// Unlike containersWithin, this counts scalars too. With a limit of 1, both 5 and [] pass while
// [5] fails, because the 5 lies at depth 2.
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
        // This can fail just for the top value, when the limit is below 1. A child that is too
        // deep has already ended the call through visit before it could be popped.
        if (maximumDepth < next.depth)
            return std::unexpected(JSONValueError::nestingLimitExceeded(maximumDepth));
        // Only containers are revisited; a scalar child is checked on the spot.
        const auto visit = [&](const JSONValue& child) {
            const Kind kind = child.kind();
            if (kind == Kind::array || kind == Kind::object)
                pending.push_back({&child, next.depth + 1});
            // For a scalar this is the sole depth test, as it never reaches the stack.
            return next.depth + 1 <= maximumDepth;
        };
        if (const Elements* elements = next.value->asArray()) {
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

} // namespace vantiro
