// Which points count as inside a filled shape.
#pragma once

enum class PathFillRule { nonZero, evenOdd };
