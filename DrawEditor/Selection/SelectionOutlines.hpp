// Where the selected elements stand right now, for the handle layouts and the selection painters: one
// outline per live selected element, the committed scene overlaid by the running gesture's preview, and
// the four rotated corners of a frame.
#pragma once

#include "DrawGeometry/Point.hpp"
#include "DrawModel/EditorStore/Gestures/GesturePreview.hpp"
#include "DrawModel/Element/Records/ElementGeometry.hpp"
#include "DrawModel/Scene/SceneSnapshot.hpp"
#include "DrawModel/Values/ElementID.hpp"

#include <array>
#include <optional>
#include <unordered_set>
#include <vector>

namespace vantiro {

struct SelectionOutline {
    ElementID id;
    ElementGeometry geometry;

    bool operator==(const SelectionOutline&) const = default;
};

// The selected elements of the snapshot that are not deleted, in scene order, at the preview's geometry
// where the preview holds a live state for them; then the selected elements that only the preview holds,
// in preview order. Group members and labels count only when their own identifiers are selected.
std::vector<SelectionOutline> selectionOutlines(const std::unordered_set<ElementID>& selection,
                                                const SceneSnapshot& snapshot,
                                                const std::optional<GesturePreview>& preview);

// The scene corners of the local points (0, 0), (width, 0), (width, height), (0, height), turned by the
// angle about the frame's centre: top left, top right, bottom right, bottom left of the unrotated frame.
// None when a value is not finite.
std::optional<std::array<Point, 4>> orientedFrameCorners(const ElementGeometry& geometry);

} // namespace vantiro
