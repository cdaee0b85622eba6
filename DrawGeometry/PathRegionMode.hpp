// What a marquee asks of a shape: to lie wholly inside the rectangle, or merely to touch it.
#pragma once

namespace vantiro {

enum class PathRegionMode { containment, intersection };

} // namespace vantiro
