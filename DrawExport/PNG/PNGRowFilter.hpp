// The filter step of PNG encoding: each row of 8-bit RGBA pixels becomes its filter type byte and the
// filtered bytes, the type chosen per row as the one whose bytes, read as signed, sum smallest in
// magnitude (the usual heuristic: flat colour filters to runs of zeros that deflate packs well). Rows are
// filtered a band at a time, each band on its own thread: a band's first row uses only the filters that
// do not read the row above, so that no band reads another's pixels.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vantiro {

namespace PNGRowFilter {

// Appends the `rows` rows of `width` pixels at `pixels` (rows packed, 4 bytes a pixel) to `out`, filtered,
// each row 1 + 4 × width bytes.
void filterBand(const std::uint8_t* pixels, std::int64_t width, std::int64_t rows,
                std::vector<std::uint8_t>& out);

} // namespace PNGRowFilter

} // namespace vantiro
