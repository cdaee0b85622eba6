// Which selected elements an edit may touch: present, not deleted, not locked and of a supported kind.
// Every selection command, the clipboard's capture and the gestures filter through here. Also the
// selection with the labels of its containers added, which delete, duplicate, the z-order moves and copy
// carry along.
#pragma once

#include "DrawModel/Scene/ElementState.hpp"
#include "DrawModel/Scene/SceneSnapshot.hpp"
#include "DrawModel/Values/ElementID.hpp"

#include <unordered_set>
#include <vector>

namespace vantiro {

// The editable elements among the identifiers, in scene order with their positions.
std::vector<ElementState> elementsWithIDs(const SceneSnapshot& snapshot,
                                          const std::unordered_set<ElementID>& ids);
// Whether elementsWithIDs would give anything; stops at the first editable one.
bool hasElementWithIDs(const SceneSnapshot& snapshot, const std::unordered_set<ElementID>& ids);
// BoundTextLink::addingBoundText's answer, with the scene indexed once, and only when a selected element
// names a text at all, instead of a scan of the scene per container.
std::unordered_set<ElementID> addingBoundLabels(const std::unordered_set<ElementID>& ids,
                                                const SceneSnapshot& snapshot);

} // namespace vantiro
