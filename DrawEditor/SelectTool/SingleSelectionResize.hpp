// The geometry of resizing one element by a box handle, in the element's own rotated frame: the size the
// pointer proposes (shift keeps the aspect, option resizes about the centre, never below a minimum), and
// the frame that size gives with the side or corner opposite the handle fixed in the scene. A size
// dragged through the fixed side turns the frame over; the handle then acts as its mirror image.
#pragma once

#include "DrawEditor/Gestures/GestureDraftError.hpp"
#include "DrawEditor/Gestures/GestureModifiers.hpp"
#include "DrawEditor/Selection/SelectionHandles.hpp"
#include "DrawGeometry/Point.hpp"
#include "DrawModel/Element/Records/ElementGeometry.hpp"

#include <utility>

#include <expected>

namespace vantiro {

namespace SingleSelectionResize {

// Handles that move a vertical side (all but top and bottom), and those that move a horizontal one.
bool isHorizontal(SelectionBoxHandleKind handle);
bool isVertical(SelectionBoxHandleKind handle);
bool isCorner(SelectionBoxHandleKind handle);
// The handle's place on a frame of unit size, (0, 0) the unrotated top-left corner.
std::pair<double, double> handleFactors(SelectionBoxHandleKind handle);

// A signed width and height in the element's own frame.
struct ProposedSize {
    double width = 0;
    double height = 0;

    bool operator==(const ProposedSize&) const = default;
};

struct ResizedGeometry {
    ElementGeometry geometry;
    SelectionBoxHandleKind effectiveHandle;

    bool operator==(const ResizedGeometry&) const = default;
};

// The handle's position on the frame, in the scene.
std::expected<Point, SingleSelectionResizeError> grabPoint(const ElementGeometry& geometry,
                                                           SelectionBoxHandleKind handle);

// The pointer is in scene coordinates.
std::expected<ProposedSize, SingleSelectionResizeError> proposedSize(const ElementGeometry& of,
                                                                     SelectionBoxHandleKind handle,
                                                                     GestureModifiers modifiers,
                                                                     Point pointer, double minimumSize);

std::expected<ResizedGeometry, SingleSelectionResizeError> resizedGeometry(const ElementGeometry& of,
                                                                           SelectionBoxHandleKind handle,
                                                                           ProposedSize proposedSize,
                                                                           bool fromCenter);

} // namespace SingleSelectionResize

} // namespace vantiro
