// Which points count as inside a filled shape.
#pragma once

namespace vantiro {

enum class PathFillRule { nonZero, evenOdd };

} // namespace vantiro
