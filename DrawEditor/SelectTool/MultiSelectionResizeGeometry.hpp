// The arithmetic of resizing a multi-selection by one handle of its common frame: where each handle sits
// in the frame, which axes it moves, the point that stays fixed (the opposite handle, or the centre with
// option), the two scale factors and the lower limits that keep every side at least one unit long and no
// text below a font size of 1. The selection is never mirrored: a factor that would turn negative is raised
// to its minimum.
#pragma once

#include "DrawEditor/Gestures/GestureDraftError.hpp"
#include "DrawEditor/Gestures/GestureModifiers.hpp"
#include "DrawEditor/Selection/SelectionHandles.hpp"
#include "DrawGeometry/Point.hpp"
#include "DrawGeometry/Rect.hpp"
#include "DrawGeometry/Scalar.hpp"
#include "DrawModel/Element/Element.hpp"
#include "DrawModel/Element/Records/ElementGeometry.hpp"

#include <expected>
#include <optional>
#include <span>
#include <vector>

namespace vantiro {

struct MultiSelectionMinimumScales {
    double horizontal = 0;
    double vertical = 0;
    double uniform = 0;

    bool operator==(const MultiSelectionMinimumScales&) const = default;
};

namespace MultiSelectionResizeGeometry {

enum class Axis { horizontal, vertical };

struct Scales {
    Scalar scaleX;
    Scalar scaleY;
    // The scene point that stays fixed.
    Point anchor;

    bool operator==(const Scales&) const = default;
};

// The handle's position as fractions of the frame's width and height, in the frame's own unrotated
// coordinates (origin top-left, y down).
std::pair<double, double> handleFractions(SelectionBoxHandleKind handle);
bool isCorner(SelectionBoxHandleKind handle);

// (fx × width, fy × height); none when a product is not finite.
std::optional<Point> handleOffset(const Rect& frame, SelectionBoxHandleKind handle);
// Horizontal before vertical.
std::vector<Axis> axes(SelectionBoxHandleKind handle);

// The factors and the scene anchor for the dragged handle's scene position. Corners and shift scale
// uniformly by the dominant factor; a side handle stretches its own axis.
std::expected<Scales, MultiSelectionResizeError> scales(const ElementGeometry& geometry,
                                                        SelectionBoxHandleKind handle,
                                                        GestureModifiers modifiers, Point pointer,
                                                        const MultiSelectionMinimumScales& minimum);

MultiSelectionMinimumScales minimumScales(std::span<const Element> elements, double width, double height,
                                          double minimumSide);

} // namespace MultiSelectionResizeGeometry

} // namespace vantiro
