/*
 * Computes the outline of a focused group in view coordinates. The group's members come from the
 * snapshot, are swapped for their live states under the preview, and are reduced to corner points
 * that one frame encloses. That frame is then projected through the transform. A step that fails
 * yields no outline, not a partial one.
 */
#include "DrawEditor/Canvas/FocusedGroupFrame.hpp"

#include "DrawEditor/Canvas/SelectionPresentation.hpp"
#include "DrawEditor/Handles/SelectionHandleLayout.hpp"
#include "DrawEditor/Selection/MultiSelectionFrameBasis.hpp"
#include "DrawModel/Relationships/Groups/GroupMembership.hpp"

namespace vantiro {

std::optional<SelectionGroupFrameOutline> FocusedGroupFrame::outline(const ElementGeometry& sceneFrame,
                                                                     const ViewportTransform& transform) {
    const std::optional<std::array<Point, 4>> corners = viewFrameCorners(sceneFrame, transform);
    if (!corners)
        return std::nullopt;
    return SelectionGroupFrameOutline{(*corners)[0], (*corners)[1], (*corners)[2], (*corners)[3]};
}

std::optional<SelectionGroupFrameOutline>
FocusedGroupFrame::forFocusedGroup(const std::optional<GroupID>& group, const SceneSnapshot& snapshot,
                                   const std::optional<GesturePreview>& preview,
                                   const ViewportTransform& transform) {
    if (!group)
        return std::nullopt;
    const std::vector<Element> members = GroupMembership::selectableMembers(*group, snapshot);
    if (members.size() < 2)
        return std::nullopt;
    std::unordered_set<ElementID> ids;
    for (const Element& member : members)
        ids.insert(member.id());
    const std::vector<Element> live = SelectionHandleLayout::selectedElementStates(snapshot, ids, preview);
    // With 3 identifiers but 2 live states, a frame would leave out a member, so none is given.
    if (live.size() != ids.size())
        return std::nullopt;
    std::vector<Point> corners;
    corners.reserve(live.size() * 4);
    for (const Element& member : live) {
        // Tested on the live state, so one locked, deleted or unsupported member removes the frame
        // for the whole group.
        if (member.common().locked || member.common().isDeleted || member.kind().asUnsupported() != nullptr)
            return std::nullopt;
        const std::optional<std::array<Point, 4>> memberCorners =
            orientedFrameCorners(member.common().geometry);
        if (!memberCorners)
            return std::nullopt;
        corners.insert(corners.end(), memberCorners->begin(), memberCorners->end());
    }
    // The frame turns with the members when they share an angle; otherwise it takes the default
    // Angle, and the corners are enclosed at that orientation.
    const Angle angle = MultiSelectionFrameBasis::sharedAngle(live, 1e-9).value_or(Angle());
    const std::optional<ElementGeometry> frame = MultiSelectionFrameBasis::orientedFrame(corners, angle);
    if (!frame)
        return std::nullopt;
    return outline(*frame, transform);
}

} // namespace vantiro
