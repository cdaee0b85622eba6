// How deep JSON text may nest here at all. Reading and writing descend recursively, so arrays and objects
// never nest deeper than this, whatever a caller's own limit allows; deeper input or output is a failure
// of the reader or writer itself.
#pragma once

#include <cstddef>

namespace vantiro {

namespace JSON {
inline constexpr std::size_t nestingCeiling = 512;
} // namespace JSON

} // namespace vantiro
