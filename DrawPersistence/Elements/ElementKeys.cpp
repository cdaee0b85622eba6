#include "DrawPersistence/Elements/ElementKeys.hpp"

#include <algorithm>
#include <bit>
#include <cstring>

namespace vantiro {

namespace {

using namespace ElementKeys;

struct Key {
    std::string_view name;
    std::uint8_t sets;
};

// Sorted by length, then by name.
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

// Keys are found through a small open-addressed table. A key of 1 to 16 bytes is packed whole into two
// words (overlapping windows cover every byte), so that one hash of the words picks a slot and one
// comparison of words and length settles it: an element is read key by key, so this runs for every
// member and every field read.
constexpr std::size_t slotCount = 256;
constexpr std::uint8_t emptySlot = 0xFF;

struct Packed {
    std::uint64_t low = 0;
    std::uint64_t high = 0;
    std::size_t size = 0;

    constexpr bool operator==(const Packed&) const = default;
};

// Little-endian bytes [at, at + width) of the key.
constexpr std::uint64_t bytesAt(std::string_view key, std::size_t at, std::size_t width) {
    std::uint64_t word = 0;
    for (std::size_t i = 0; i < width; ++i)
        word |= static_cast<std::uint64_t>(static_cast<unsigned char>(key[at + i])) << (8 * i);
    return word;
}

// For a key of 1 to 16 bytes.
constexpr Packed pack(std::string_view key) {
    const std::size_t size = key.size();
    if (size >= 8)
        return {bytesAt(key, 0, 8), bytesAt(key, size - 8, 8), size};
    if (size >= 4)
        return {bytesAt(key, 0, 4) | (bytesAt(key, size - 4, 4) << 32), 0, size};
    return {bytesAt(key, 0, 1) | (bytesAt(key, size / 2, 1) << 8) | (bytesAt(key, size - 1, 1) << 16), 0,
            size};
}

constexpr std::size_t slotOf(const Packed& key) {
    constexpr std::uint64_t multiplier = 0x9E3779B97F4A7C15ULL;
    return static_cast<std::size_t>(((key.low ^ (key.high * multiplier) ^ key.size) * multiplier) >> 56) %
           slotCount;
}

constexpr std::array<Packed, ElementKeys::count> packedTable = [] {
    std::array<Packed, ElementKeys::count> packed{};
    for (std::size_t position = 0; position < table.size(); ++position)
        packed[position] = pack(table[position].name);
    return packed;
}();

constexpr std::array<std::uint8_t, slotCount> slots = [] {
    std::array<std::uint8_t, slotCount> filled{};
    for (std::uint8_t& slot : filled)
        slot = emptySlot;
    for (std::size_t position = 0; position < table.size(); ++position) {
        std::size_t slot = slotOf(packedTable[position]);
        while (filled[slot] != emptySlot)
            slot = (slot + 1) % slotCount;
        filled[slot] = static_cast<std::uint8_t>(position);
    }
    return filled;
}();

static_assert(ElementKeys::count < emptySlot, "every position fits a slot");
static_assert(ElementKeys::count <= 64, "every rank is below the 64 an object's ranked keys may have");

// The place of each key of the table in ascending byte order.
constexpr std::array<std::uint8_t, ElementKeys::count> ascendingRanks = [] {
    std::array<std::uint8_t, ElementKeys::count> ranks{};
    for (std::size_t position = 0; position < table.size(); ++position)
        for (const Key& other : table)
            ranks[position] += other.name < table[position].name ? 1 : 0;
    return ranks;
}();

// pack(key) with whole-word loads: every member of every element and every field read comes here.
Packed packAtRunTime(std::string_view key) {
    if constexpr (std::endian::native != std::endian::little)
        return pack(key);
    const std::size_t size = key.size();
    const auto load = [&key](std::size_t at, auto word) {
        std::memcpy(&word, key.data() + at, sizeof word);
        return static_cast<std::uint64_t>(word);
    };
    if (size >= 8)
        return {load(0, std::uint64_t{}), load(size - 8, std::uint64_t{}), size};
    if (size >= 4)
        return {load(0, std::uint32_t{}) | (load(size - 4, std::uint32_t{}) << 32), 0, size};
    return pack(key);
}

// The key's position in the table, or nothing for a key no element reader knows.
std::optional<std::size_t> idOf(std::string_view key) {
    if (key.empty() || key.size() > longest)
        return std::nullopt;
    const Packed packed = packAtRunTime(key);
    for (std::size_t slot = slotOf(packed);; slot = (slot + 1) % slotCount) {
        const std::uint8_t position = slots[slot];
        if (position == emptySlot)
            return std::nullopt;
        if (packedTable[position] == packed)
            return position;
    }
}

} // namespace

namespace ElementKeys {

std::uint8_t setsOf(std::string_view key) {
    const std::optional<std::size_t> id = idOf(key);
    return id ? table[*id].sets : 0;
}

std::size_t ascendingRank(std::string_view key) {
    const std::optional<std::size_t> id = idOf(key);
    return id ? ascendingRanks[*id] : JSONObject::noRank;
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

} // namespace vantiro
