// The filter step of PNG encoding: each row of 8-bit RGBA pixels becomes its filter type byte and the
// filtered bytes, the type chosen per row as the one whose bytes, read as signed, sum smallest in
// magnitude (the usual heuristic: flat colour filters to runs of zeros that deflate packs well). Rows are
// filtered a band at a time, each band on its own thread: a band's first row uses only the filters that
// do not read the row above, so that no band reads another's pixels.
#pragma once

#include <cstdint>

namespace vantiro {

namespace PNGRowFilter {

// Writes the row of `width` pixels (4 bytes each) filtered to `out`: its filter type, then 4 × width bytes.
// `above` is the row above in the same band, or null for a band's first row.
void filterRow(const std::uint8_t* row, const std::uint8_t* above, std::int64_t width, std::uint8_t* out);

} // namespace PNGRowFilter

} // namespace vantiro
