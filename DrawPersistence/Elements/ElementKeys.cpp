#include "DrawPersistence/Elements/ElementKeys.hpp"

#include <algorithm>

namespace {

using namespace ElementKeys;

struct Key {
    std::string_view name;
    std::uint8_t sets;
};

// Sorted by length, then by name, so that a lookup only compares keys of its own length.
constexpr std::array<Key, ElementKeys::count> table = [] {
    std::array<Key, ElementKeys::count> keys{{
        {"id", common},
        {"type", common},
        {"index", common},
        {"x", common},
        {"y", common},
        {"width", common},
        {"height", common},
        {"angle", common},
        {"strokeColor", common},
        {"backgroundColor", common},
        {"fillStyle", common},
        {"strokeWidth", common},
        {"strokeStyle", common},
        {"roughness", common},
        {"roundness", common},
        {"opacity", common},
        {"seed", common},
        {"version", common},
        {"versionNonce", common},
        {"updated", common},
        {"groupIds", common},
        {"frameId", common},
        {"boundElements", common},
        {"customData", common},
        {"link", common},
        {"locked", common},
        {"isDeleted", common},
        {"points", static_cast<std::uint8_t>(linear | freeDraw)},
        {"startArrowhead", linear},
        {"endArrowhead", linear},
        {"startBinding", linear},
        {"endBinding", linear},
        {"polygon", linear},
        {"elbowed", linear},
        {"pressures", freeDraw},
        {"simulatePressure", freeDraw},
        {"strokeOptions", freeDraw},
        {"text", text},
        {"originalText", text},
        {"fontSize", text},
        {"fontFamily", text},
        {"textAlign", text},
        {"verticalAlign", text},
        {"lineHeight", text},
        {"containerId", text},
        {"autoResize", text},
        {"baseline", text},
    }};
    std::sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) {
        return a.name.size() != b.name.size() ? a.name.size() < b.name.size() : a.name < b.name;
    });
    return keys;
}();

static_assert(std::all_of(table.begin(), table.end(), [](const Key& key) { return !key.name.empty(); }),
              "every slot of the key table holds a key");
static_assert(std::adjacent_find(table.begin(), table.end(),
                                 [](const Key& a, const Key& b) { return a.name == b.name; }) == table.end(),
              "no key is listed twice");

constexpr std::size_t longest = 16;

// firstOfLength[n] is the position of the first key of length n or more.
constexpr std::array<std::size_t, longest + 2> firstOfLength = [] {
    std::array<std::size_t, longest + 2> first{};
    for (std::size_t length = 0; length <= longest + 1; ++length) {
        std::size_t position = 0;
        while (position < table.size() && table[position].name.size() < length)
            ++position;
        first[length] = position;
    }
    return first;
}();

} // namespace

namespace ElementKeys {

std::optional<std::size_t> idOf(std::string_view key) {
    if (key.empty() || key.size() > longest)
        return std::nullopt;
    for (std::size_t position = firstOfLength[key.size()]; position < firstOfLength[key.size() + 1];
         ++position)
        if (table[position].name == key)
            return position;
    return std::nullopt;
}

std::uint8_t setsOf(std::string_view key) {
    const std::optional<std::size_t> id = idOf(key);
    return id ? table[*id].sets : 0;
}

StoredElementFields::StoredElementFields(const JSONObject& object) : object_(object) {
    for (const JSONObject::Member& member : object.members()) {
        if (const std::optional<std::size_t> id = idOf(member.key)) {
            slots_[*id] = &member.value;
        }
    }
}

JSONObject StoredElementFields::extraProperties(std::uint8_t excluding) const {
    std::size_t excluded = 0;
    for (std::size_t id = 0; id < count; ++id)
        if (slots_[id] != nullptr && (table[id].sets & excluding) != 0)
            ++excluded;
    if (excluded == 0)
        return object_;
    // Most elements hold only keys of their own kind: nothing is kept and nothing is looked up again.
    if (excluded == object_.size())
        return JSONObject();
    std::vector<JSONObject::Member> kept;
    kept.reserve(object_.size() - excluded);
    for (const JSONObject::Member& member : object_.members())
        if ((setsOf(member.key) & excluding) == 0)
            kept.push_back(member);
    return JSONObject(std::move(kept));
}

const JSONValue* StoredElementFields::find(std::string_view key) const {
    if (const std::optional<std::size_t> id = idOf(key))
        return slots_[*id];
    return object_[key];
}

} // namespace ElementKeys
