// The frame of a multi-selection, or of a focused group, as four view corners that follow the frame's
// rotation: the painters draw it as a closed quadrilateral.
#pragma once

#include "DrawGeometry/Point.hpp"

#include <array>
#include <optional>

namespace vantiro {

struct SelectionBoxHandleLayout;

struct SelectionGroupFrameOutline {
    Point viewTopLeft;
    Point viewTopRight;
    Point viewBottomRight;
    Point viewBottomLeft;

    // The centres of the box's first corner handle of each corner kind; none when one is missing.
    static std::optional<SelectionGroupFrameOutline> make(const SelectionBoxHandleLayout& boxLayout);

    // In field order.
    std::array<Point, 4> viewCorners() const {
        return {viewTopLeft, viewTopRight, viewBottomRight, viewBottomLeft};
    }

    bool operator==(const SelectionGroupFrameOutline&) const = default;
};

} // namespace vantiro
