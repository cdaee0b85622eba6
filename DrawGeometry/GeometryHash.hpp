// Hashing of plane values, and the two steps every hashed value of the model is built from: each number by
// its bit pattern, with -0 hashed as +0 so that hashing agrees with floating-point equality, combined field
// by field in declaration order. Text hashes through Unicode::canonicalHash.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <functional>

namespace vantiro {

namespace GeometryHash {
inline std::size_t ofNumber(double value) {
    const double canonical = value == 0.0 ? 0.0 : value;
    return std::hash<std::uint64_t>{}(std::bit_cast<std::uint64_t>(canonical));
}

inline void combine(std::size_t& seed, std::size_t hash) {
    seed ^= hash + 0x9E37'79B9'7F4A'7C15ULL + (seed << 6) + (seed >> 2);
}

inline void combineNumber(std::size_t& seed, double value) {
    combine(seed, ofNumber(value));
}
} // namespace GeometryHash

} // namespace vantiro
