#include "DrawExport/PNG/PNGRowFilter.hpp"

#include <array>
#include <cstdlib>
#include <limits>

namespace vantiro {

namespace {

constexpr std::size_t pixelBytes = 4;

enum FilterType : std::uint8_t { none = 0, sub = 1, up = 2, average = 3, paeth = 4 };

std::uint8_t paethPredictor(int a, int b, int c) {
    const int p = a + b - c;
    const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    if (pa <= pb && pa <= pc)
        return static_cast<std::uint8_t>(a);
    return static_cast<std::uint8_t>(pb <= pc ? b : c);
}

// The filtered byte of x, with a the byte a pixel to the left, b the byte above and c the byte above a
// (each 0 where there is none).
template <FilterType type> std::uint8_t filtered(int x, int a, int b, int c) {
    if constexpr (type == none)
        return static_cast<std::uint8_t>(x);
    else if constexpr (type == sub)
        return static_cast<std::uint8_t>(x - a);
    else if constexpr (type == up)
        return static_cast<std::uint8_t>(x - b);
    else if constexpr (type == average)
        return static_cast<std::uint8_t>(x - ((a + b) >> 1));
    else
        return static_cast<std::uint8_t>(x - paethPredictor(a, b, c));
}

// Calls `take(i, byte)` for the filtered bytes of columns [start, stop) of the row; `above` is read only
// by the filters that need it.
template <FilterType type, class Take>
void eachFiltered(const std::uint8_t* row, const std::uint8_t* above, std::size_t start, std::size_t stop,
                  Take&& take) {
    constexpr bool readsAbove = type == up || type == average || type == paeth;
    std::size_t i = start;
    for (; i < stop && i < pixelBytes; ++i)
        take(i, filtered<type>(row[i], 0, readsAbove ? above[i] : 0, 0));
    for (; i < stop; ++i) {
        if constexpr (readsAbove)
            take(i, filtered<type>(row[i], row[i - pixelBytes], above[i], above[i - pixelBytes]));
        else
            take(i, filtered<type>(row[i], row[i - pixelBytes], 0, 0));
    }
}

// The row's cost under the filter, stopping once it passes `limit` (it then cannot win).
template <FilterType type>
std::uint64_t cost(const std::uint8_t* row, const std::uint8_t* above, std::size_t length,
                   std::uint64_t limit) {
    std::uint64_t sum = 0;
    constexpr std::size_t stride = 1024;
    for (std::size_t start = 0; start < length; start += stride) {
        std::uint32_t part = 0;
        eachFiltered<type>(row, above, start, start + stride < length ? start + stride : length,
                           [&part](std::size_t, std::uint8_t v) { part += v < 128 ? v : 256u - v; });
        sum += part;
        if (sum > limit)
            return sum;
    }
    return sum;
}

template <FilterType type>
void write(const std::uint8_t* row, const std::uint8_t* above, std::size_t length, std::uint8_t* out) {
    out[0] = type;
    eachFiltered<type>(row, above, 0, length, [out](std::size_t i, std::uint8_t v) { out[1 + i] = v; });
}

} // namespace

void PNGRowFilter::filterBand(const std::uint8_t* pixels, std::int64_t width, std::int64_t rows,
                              std::vector<std::uint8_t>& out) {
    const std::size_t length = static_cast<std::size_t>(width) * pixelBytes;
    const std::size_t start = out.size();
    out.resize(start + (length + 1) * static_cast<std::size_t>(rows));
    for (std::int64_t y = 0; y < rows; ++y) {
        const std::uint8_t* row = pixels + static_cast<std::size_t>(y) * length;
        const std::uint8_t* above = y == 0 ? nullptr : row - length;
        std::uint8_t* target = out.data() + start + static_cast<std::size_t>(y) * (length + 1);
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
        if (above != nullptr) {
            if (bestCost > 0)
                consider(up, cost<up>(row, above, length, bestCost));
            if (bestCost > 0)
                consider(average, cost<average>(row, above, length, bestCost));
            if (bestCost > 0)
                consider(paeth, cost<paeth>(row, above, length, bestCost));
        }
        switch (best) {
        case none:
            write<none>(row, above, length, target);
            break;
        case sub:
            write<sub>(row, above, length, target);
            break;
        case up:
            write<up>(row, above, length, target);
            break;
        case average:
            write<average>(row, above, length, target);
            break;
        case paeth:
            write<paeth>(row, above, length, target);
            break;
        }
    }
}

} // namespace vantiro
