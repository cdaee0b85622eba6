/*
 * Merges the committed scene with a running gesture's preview into outlines, and turns one frame
 * into its scene corners. selectionOutlines indexes the usable preview states by identifier, walks
 * the scene taking geometry from that index where it can, then appends what the scene walk did not
 * reach. orientedFrameCorners shares no state with it and needs only a geometry.
 */
#include "DrawEditor/Selection/SelectionOutlines.hpp"

#include "DrawGeometry/ElementTransform.hpp"

#include <unordered_map>

namespace vantiro {

std::vector<SelectionOutline> selectionOutlines(const std::unordered_set<ElementID>& selection,
                                                const SceneSnapshot& snapshot,
                                                const std::optional<GesturePreview>& preview) {
    std::vector<SelectionOutline> outlines;
    if (selection.empty())
        return outlines;
    std::unordered_map<ElementID, ElementGeometry> previewed;
    if (preview)
        for (const ElementState& state : preview->states) {
            // A deleted preview state is left out of the index, so its element is still drawn at
            // the committed geometry. When an identifier occurs twice, the last live state wins.
            const ElementCommon& common = state.element.common();
            if (!common.isDeleted && selection.contains(common.id))
                previewed.insert_or_assign(common.id, common.geometry);
        }
    std::unordered_set<ElementID> outlined;
    outlined.reserve(selection.size());
    for (const Element& element : snapshot.elements) {
        const ElementCommon& common = element.common();
        if (common.isDeleted || !selection.contains(common.id))
            continue;
        const auto moved = previewed.find(common.id);
        outlines.push_back(
            SelectionOutline{common.id, moved != previewed.end() ? moved->second : common.geometry});
        // The set is read only by the preview pass below, which adds nothing when the index is
        // empty, so it is filled only when needed.
        if (!previewed.empty())
            outlined.insert(common.id);
    }
    if (preview)
        for (const ElementState& state : preview->states) {
            const ElementID& id = state.element.id();
            // With A and B selected, A in the scene and both in the preview, the scene walk has
            // given A and this pass adds B. Recording each addition keeps a repeated state from
            // giving a second outline.
            const auto only = previewed.find(id);
            if (only == previewed.end() || outlined.contains(id))
                continue;
            outlines.push_back(SelectionOutline{id, only->second});
            outlined.insert(id);
        }
    return outlines;
}

std::optional<std::array<Point, 4>> orientedFrameCorners(const ElementGeometry& geometry) {
    const std::optional<ElementTransform> transform = ElementTransform::make(geometry.frame, geometry.angle);
    if (!transform)
        return std::nullopt;
    const Scalar width = geometry.frame.width();
    const Scalar height = geometry.frame.height();
    // These points are relative to the frame's own corner; the transform adds its position. A 100
    // by 50 frame at (10, 20) with angle zero has the local corner (100, 50), which lands at (110,
    // 70).
    const std::array<Point, 4> local{Point{Scalar::zero(), Scalar::zero()}, Point{width, Scalar::zero()},
                                     Point{width, height}, Point{Scalar::zero(), height}};
    std::array<Point, 4> corners;
    for (std::size_t i = 0; i < local.size(); ++i) {
        const std::optional<Point> corner = transform->localToWorldTransform.apply(local[i]);
        if (!corner)
            return std::nullopt;
        corners[i] = *corner;
    }
    return corners;
}

} // namespace vantiro
