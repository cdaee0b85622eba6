// Draws the selection's handles in the accent colour: the frame through the box handles (dashed for a
// multi-selection), the corner squares or the line's endpoint circles, and the rotation handle. While a
// handle is dragged only that handle shows, filled with the accent: a dragged side shows as a thick line,
// a dragged bound endpoint not at all.
#pragma once

#include "DrawEditor/Handles/LinearEndpointHandle.hpp"
#include "DrawEditor/Handles/SelectionBoxHandleLayout.hpp"
#include "DrawEditor/Handles/SelectionHandleLayout.hpp"
#include "DrawEditor/Selection/SelectionHandles.hpp"

#include <cairo.h>

#include <optional>
#include <variant>

namespace vantiro {

// The pressed handle of a running transform, found in a handle layout.
struct ActiveSelectionHandle {
    struct Rotation {
        bool operator==(const Rotation&) const = default;
    };
    // A corner, a side, a line endpoint, or the rotation handle.
    std::variant<SelectionBoxHandle, SelectionBoxSide, LinearEndpointHandle, Rotation> value;

    bool operator==(const ActiveSelectionHandle&) const = default;
};

namespace SelectionHandlePainter {

// None without an affordance, when its target is not the layout's, or when the layout has no such handle.
std::optional<ActiveSelectionHandle> activeHandle(const std::optional<ActiveTransformAffordance>& affordance,
                                                  const SelectionHandleLayout& layout);
// The number of items drawn; 0 without a layout.
int paint(const std::optional<SelectionHandleLayout>& layout,
          const std::optional<ActiveTransformAffordance>& activeAffordance, cairo_t* context);
int paint(const std::optional<SelectionHandleLayout>& layout, cairo_t* context);

} // namespace SelectionHandlePainter

} // namespace vantiro
