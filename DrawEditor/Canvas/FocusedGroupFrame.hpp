// The frame of the group the user has entered, as four view corners that follow the members' shared
// rotation: the interaction layer outlines it faintly while the group is focused.
#pragma once

#include "DrawEditor/Handles/SelectionGroupFrameOutline.hpp"
#include "DrawEditor/Viewport/ViewportTransform.hpp"
#include "DrawModel/EditorStore/Gestures/GesturePreview.hpp"
#include "DrawModel/Element/Records/ElementGeometry.hpp"
#include "DrawModel/Element/Records/GroupID.hpp"
#include "DrawModel/Scene/SceneSnapshot.hpp"

#include <optional>

namespace vantiro {

namespace FocusedGroupFrame {

// The oriented corners of a scene frame mapped into the view; none on a non-finite step.
std::optional<SelectionGroupFrameOutline> outline(const ElementGeometry& sceneFrame,
                                                  const ViewportTransform& transform);
// None without a group, with fewer than two selectable members, when a member is locked, deleted or
// unsupported, or when a step fails. The members' shared angle (within 1e-9), else axis-aligned.
std::optional<SelectionGroupFrameOutline> forFocusedGroup(const std::optional<GroupID>& group,
                                                          const SceneSnapshot& snapshot,
                                                          const std::optional<GesturePreview>& preview,
                                                          const ViewportTransform& transform);

} // namespace FocusedGroupFrame

} // namespace vantiro
