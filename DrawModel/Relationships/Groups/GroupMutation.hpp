// Forming a group from a selection and dissolving one, as the Group and Ungroup commands do. Both are
// decided by the selection and the editor's focused group, so that grouping and ungrouping inside an
// entered group act on the groups nested in it. Forming gives every member one new group identifier and
// gathers the members into one run of the z-order; dissolving strips one identifier and moves nothing.
#pragma once

#include "DrawModel/Element/Edits/ElementMutationError.hpp"
#include "DrawModel/Element/Element.hpp"
#include "DrawModel/Element/Records/GroupID.hpp"
#include "DrawModel/Relationships/Groups/GroupFormation.hpp"
#include "DrawModel/Relationships/Groups/GroupMutationError.hpp"
#include "DrawModel/Scene/Scene.hpp"
#include "DrawModel/Scene/SceneSnapshot.hpp"
#include "DrawModel/Values/ElementID.hpp"
#include "DrawModel/Values/ElementProviders.hpp"

#include <expected>
#include <optional>
#include <unordered_set>
#include <vector>

namespace vantiro {

namespace GroupMutation {

using Selection = std::unordered_set<ElementID>;

// The members a new group would have: the selected eligible elements that are not bound labels, at least
// two of them, joined by their eligible labels. None when fewer than two qualify or when they already are
// exactly the eligible members of a group they share. Draws nothing: the editor enables Group with it.
std::optional<Selection> groupableMembers(const Selection& selection, const SceneSnapshot& snapshot);

// The new group over the groupable members: one identifier drawn from the provider, inserted into each
// member's groups directly inside the focused group where the member lists it and outermost otherwise;
// the members close up, in their order, directly below the place of the topmost one. None, drawing
// nothing, when nothing is groupable.
std::expected<std::optional<GroupFormation>, GroupMutationError>
formation(const Selection& selection, const std::optional<GroupID>& focusedGroup,
          const SceneSnapshot& snapshot, const ElementProviders& providers);

// The formation installed in the scene with the members' keys repaired to fit their new places. The new
// group, or none when nothing was grouped; the scene is unchanged on failure.
std::expected<std::optional<GroupID>, GroupMutationError> group(const Selection& selection,
                                                                const std::optional<GroupID>& focusedGroup,
                                                                Scene& scene,
                                                                const ElementProviders& providers);

// The outermost shared group nested inside the focused group, or without a focused group among the shared
// groups the outermost shared group. None when the innermost shared group is the focused group itself.
std::optional<GroupID> ungroupTarget(const Selection& selection, const std::optional<GroupID>& focusedGroup,
                                     const SceneSnapshot& snapshot);

// The elements that lose the group when it is dissolved: not deleted, of a supported kind and listing
// it, locked ones and bound labels included, in snapshot order.
std::vector<Element> carriers(const GroupID& group, const SceneSnapshot& snapshot);

// The ungroup target stripped from every carrier (every entry of it), each carrier under the version rule.
std::expected<std::optional<GroupDissolution>, ElementMutationError>
dissolution(const Selection& selection, const std::optional<GroupID>& focusedGroup,
            const SceneSnapshot& snapshot, const ClockProvider& clock, const RandomProvider& random);
std::expected<std::optional<GroupDissolution>, ElementMutationError>
dissolution(const Selection& selection, const std::optional<GroupID>& focusedGroup,
            const SceneSnapshot& snapshot, const ElementProviders& providers);

// The dissolution's carriers replaced in the scene one by one, positions kept; a failing replacement
// leaves the earlier ones in place. The dissolved group, or none when there was nothing to ungroup.
std::expected<std::optional<GroupID>, GroupMutationError> ungroup(const Selection& selection,
                                                                  const std::optional<GroupID>& focusedGroup,
                                                                  Scene& scene,
                                                                  const ElementProviders& providers);

} // namespace GroupMutation

} // namespace vantiro
