// The filter step of PNG encoding: each row of 8-bit RGBA pixels becomes its filter type byte and the
// filtered bytes, the type chosen per row as the one whose bytes, read as signed, sum smallest in
// magnitude (flat colour filters to runs of zeros that deflate packs well). Only None, Sub and Up are
// tried: Average and Paeth cost most to try, and on drawings the files came out no larger without them.
// Rows are filtered a band at a time, each band on its own thread: a band's first row uses only the
// filters that do not read the row above, so that no band reads another's pixels.
#pragma once

#include <cstdint>

namespace vantiro {

namespace PNGRowFilter {

// Writes the row of `width` pixels (4 bytes each) filtered to `out`: its filter type, then 4 × width bytes.
// `above` is the row above in the same band, or null for a band's first row. True when the row repeats the
// one above, so that every byte after the type is 0 (the commonest row of a drawing, found at once).
bool filterRow(const std::uint8_t* row, const std::uint8_t* above, std::int64_t width, std::uint8_t* out);

} // namespace PNGRowFilter

} // namespace vantiro
