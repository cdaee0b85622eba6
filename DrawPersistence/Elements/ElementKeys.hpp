// The keys of a stored element object that the element readers understand, each with the sets it belongs
// to (common, linear, free-draw, text), compared exactly. An element is read field by field, so its
// members are indexed once by these keys instead of being searched for every field.
#pragma once

#include "DrawModel/JSON/JSONValue.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace vantiro {

namespace ElementKeys {

enum Set : std::uint8_t {
    common = 1,
    linear = 2,
    freeDraw = 4,
    text = 8,
};

// The 47 distinct keys: 27 common, 7 linear, 4 free-draw and 10 text keys, "points" being both linear
// and free-draw.
inline constexpr std::size_t count = 47;

// The sets the key belongs to; 0 for an unknown key.
std::uint8_t setsOf(std::string_view key);

// The place of a known key among all of them in ascending byte order (below count), or
// JSONObject::noRank for an unknown key.
std::size_t ascendingRank(std::string_view key);

// The members of one stored element object by known key; unknown keys are not indexed.
class StoredElementFields {
public:
    explicit StoredElementFields(const JSONObject& object);

    // The value under a known key, or null when the object does not hold it.
    const JSONValue* find(std::string_view key) const;

    // The object without the keys of the given sets, values unchanged.
    JSONObject extraProperties(std::uint8_t excluding) const;

private:
    const JSONObject& object_;
    std::array<const JSONValue*, count> slots_{};
};

} // namespace ElementKeys

} // namespace vantiro
