// Arithmetic on the handle kinds: the corners and edges of a box, the handle across the box, a handle
// mirrored when a dragged box turns over, and the conversions between endpoint handles and line ends.
#pragma once

#include "DrawEditor/Handles/HandleHitRegion.hpp"
#include "DrawEditor/Selection/SelectionHandles.hpp"
#include "DrawModel/Element/Records/LinearEndpoint.hpp"

#include <array>
#include <optional>

namespace vantiro {

namespace SelectionBoxHandleKinds {
inline constexpr std::array<SelectionBoxHandleKind, 4> corners{
    SelectionBoxHandleKind::topLeft, SelectionBoxHandleKind::topRight, SelectionBoxHandleKind::bottomRight,
    SelectionBoxHandleKind::bottomLeft};
inline constexpr std::array<SelectionBoxHandleKind, 4> edges{
    SelectionBoxHandleKind::top, SelectionBoxHandleKind::right, SelectionBoxHandleKind::bottom,
    SelectionBoxHandleKind::left};
} // namespace SelectionBoxHandleKinds

inline constexpr std::array<SelectionHandleKind, 11> allSelectionHandleKinds{
    SelectionHandleKind::topLeft,     SelectionHandleKind::top,         SelectionHandleKind::topRight,
    SelectionHandleKind::right,       SelectionHandleKind::bottomRight, SelectionHandleKind::bottom,
    SelectionHandleKind::bottomLeft,  SelectionHandleKind::left,        SelectionHandleKind::rotation,
    SelectionHandleKind::linearStart, SelectionHandleKind::linearEnd};

// The handle across the box: both the column and the row mirrored.
SelectionBoxHandleKind opposite(SelectionBoxHandleKind kind);
// The column mirrored when horizontally, the row when vertically; the centre column and middle row stay.
SelectionBoxHandleKind flipped(SelectionBoxHandleKind kind, bool horizontally, bool vertically);

// The box handle kind of the same name as a handle kind.
SelectionHandleKind selectionHandleKind(SelectionBoxHandleKind kind);
// The end an endpoint handle drags; none for the box and rotation handles.
std::optional<LinearEndpoint> linearEndpoint(SelectionHandleKind kind);
// The endpoint handle of a line end.
SelectionHandleKind selectionHandleKind(LinearEndpoint endpoint);

} // namespace vantiro
