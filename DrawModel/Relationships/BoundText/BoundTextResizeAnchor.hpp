// How a container that grows to fit its label shares the growth of one side: the whole of it, half of it,
// or none of it.
#pragma once

#include "DrawGeometry/Scalar.hpp"

#include <optional>

namespace vantiro {

enum class BoundTextResizeAnchor { top, centered, fixedOrigin };

// The part of a growth d that the anchor takes: d, d x 0.5 or 0.
std::optional<Scalar> share(BoundTextResizeAnchor anchor, Scalar of);

} // namespace vantiro
