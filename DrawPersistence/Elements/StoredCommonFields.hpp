// The common fields of one stored element as the reader repaired them, before the kind is known: the
// element's common record as restore receives it, and what the kind dispatch needs besides (the type and
// where the points sit).
#pragma once

#include "DrawModel/Element/ElementCommon.hpp"
#include "DrawModel/Element/Records/ElementGeometry.hpp"

#include <string>

namespace vantiro {

struct StoredCommonFields {
    // Its geometry is the frame a shape covers: a negative stored size extends it from the stored x and y
    // towards lower coordinates.
    ElementCommon common;
    // Non-empty; "unknown" when missing or unusable.
    std::string type;
    // The same size and angle with the frame at the stored x and y themselves: where point (0, 0) of a
    // line, an arrow or a stroke sits, whatever the sign of the stored size.
    ElementGeometry pointGeometry;
};

} // namespace vantiro
