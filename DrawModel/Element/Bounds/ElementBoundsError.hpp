// The one way bounds and arrowhead geometry fail: some derived coordinate, size or transform left the
// finite range. A degenerate arrowhead is no failure; it is simply absent.
#pragma once

namespace vantiro {

enum class ElementBoundsError { invalidDerivedGeometry };

} // namespace vantiro
