// The finiteness test every geometric step goes through: a double is finite when its exponent bits are
// not all ones. A bit test keeps the check cheap and immune to compiler flags that assume finite maths.
#pragma once

#include <bit>
#include <cstdint>

namespace vantiro {

namespace Finite {
inline constexpr std::uint64_t exponentMask = 0x7FF0'0000'0000'0000ULL;

constexpr bool isFinite(double value) {
    return (std::bit_cast<std::uint64_t>(value) & exponentMask) != exponentMask;
}
} // namespace Finite

} // namespace vantiro
