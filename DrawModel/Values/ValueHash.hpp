// Hashing of model values: fields are combined in declaration order, numbers by their bit pattern with
// -0 hashed as +0 (so that hashing agrees with numeric equality), text by its canonical (NFC) form.
#pragma once

#include "Platform/Unicode/Unicode.hpp"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>

namespace vantiro {

namespace ValueHash {

inline void combine(std::size_t& seed, std::size_t hash) {
    seed ^= hash + 0x9E37'79B9'7F4A'7C15ULL + (seed << 6) + (seed >> 2);
}

inline std::size_t ofNumber(double value) {
    const double canonical = value == 0.0 ? 0.0 : value;
    return std::hash<std::uint64_t>{}(std::bit_cast<std::uint64_t>(canonical));
}

inline std::size_t ofText(std::string_view text) {
    return Unicode::canonicalHash(text);
}

} // namespace ValueHash

} // namespace vantiro
