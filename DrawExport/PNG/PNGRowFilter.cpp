#include "DrawExport/PNG/PNGRowFilter.hpp"

#include <cstddef>
#include <cstring>
#include <limits>

namespace vantiro {

namespace {

constexpr std::size_t pixelBytes = 4;

enum FilterType : std::uint8_t { none = 0, sub = 1, up = 2 };

// The filtered byte of x, with a the byte a pixel to the left and b the byte above (each 0 where there is
// none). Branch-free, so that the loops below run on vector registers.
template <FilterType type> inline std::uint8_t filtered(int x, int a, int b) {
    if constexpr (type == none)
        return static_cast<std::uint8_t>(x);
    else if constexpr (type == sub)
        return static_cast<std::uint8_t>(x - a);
    else
        return static_cast<std::uint8_t>(x - b);
}

// A filtered byte's weight: its distance from 0 read as a signed byte.
inline std::uint32_t weight(std::uint8_t v) {
    const auto negated = static_cast<std::uint8_t>(-v);
    return v < negated ? v : negated;
}

// The row's filtered bytes from `start` to `stop`, each passed to `take(i, byte)`. Columns of the first
// pixel have no left neighbour; rows without one above use only the filters that do not read it.
template <FilterType type, class Take>
inline void eachFiltered(const std::uint8_t* __restrict row, const std::uint8_t* __restrict above,
                         std::size_t start, std::size_t stop, Take&& take) {
    if constexpr (type == up) {
        for (std::size_t i = start; i < stop; ++i)
            take(i, filtered<type>(row[i], 0, above[i]));
    } else {
        std::size_t i = start;
        for (; i < stop && i < pixelBytes; ++i)
            take(i, filtered<type>(row[i], 0, 0));
        for (; i < stop; ++i)
            take(i, filtered<type>(row[i], row[i - pixelBytes], 0));
    }
}

// The row's cost under the filter, stopping once it passes `limit` (it then cannot win).
template <FilterType type>
std::uint64_t cost(const std::uint8_t* row, const std::uint8_t* above, std::size_t length,
                   std::uint64_t limit) {
    std::uint64_t sum = 0;
    constexpr std::size_t stride = 4096;
    for (std::size_t start = 0; start < length; start += stride) {
        std::uint32_t part = 0;
        eachFiltered<type>(row, above, start, start + stride < length ? start + stride : length,
                           [&part](std::size_t, std::uint8_t v) { part += weight(v); });
        sum += part;
        if (sum > limit)
            return sum;
    }
    return sum;
}

template <FilterType type>
void write(const std::uint8_t* row, const std::uint8_t* above, std::size_t length, std::uint8_t* out) {
    out[0] = type;
    std::uint8_t* __restrict bytes = out + 1;
    eachFiltered<type>(row, above, 0, length, [bytes](std::size_t i, std::uint8_t v) { bytes[i] = v; });
}

} // namespace

bool PNGRowFilter::filterRow(const std::uint8_t* row, const std::uint8_t* above, std::int64_t width,
                             std::uint8_t* out) {
    const std::size_t length = static_cast<std::size_t>(width) * pixelBytes;
    // Up filters a repeated row to zeros, which no filter beats.
    if (above != nullptr && std::memcmp(row, above, length) == 0) {
        out[0] = up;
        std::memset(out + 1, 0, length);
        return true;
    }
    // Lowest type first, so that a tie keeps the lower; a cost of 0 cannot be beaten.
    FilterType best = none;
    std::uint64_t bestCost = cost<none>(row, above, length, std::numeric_limits<std::uint64_t>::max());
    const auto consider = [&](FilterType type, std::uint64_t candidate) {
        if (candidate < bestCost) {
            best = type;
            bestCost = candidate;
        }
    };
    if (bestCost > 0)
        consider(sub, cost<sub>(row, above, length, bestCost));
    if (above != nullptr && bestCost > 0)
        consider(up, cost<up>(row, above, length, bestCost));
    switch (best) {
    case none:
        write<none>(row, above, length, out);
        break;
    case sub:
        write<sub>(row, above, length, out);
        break;
    case up:
        write<up>(row, above, length, out);
        break;
    }
    return false;
}

} // namespace vantiro
