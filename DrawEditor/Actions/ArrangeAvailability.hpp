// Whether a z-order move would change the order of the selected editable elements, answered from their
// positions in one pass over the scene, without building the moved list: the Arrange menu asks this of
// all four moves each time it opens. Agrees with SceneOrdering::moveToEdge and moveOneStep, which the
// moves themselves use (the tests compare the two).
#pragma once

#include "DrawModel/Scene/SceneSnapshot.hpp"
#include "DrawModel/Values/ElementID.hpp"

#include <cstdint>
#include <unordered_set>

namespace vantiro {

enum class ArrangeMove : std::uint8_t { bringToFront, bringForward, sendBackward, sendToBack };

namespace ArrangeAvailability {
// Over the editable elements among the identifiers (elementsWithIDs); false when there are none.
bool changesOrder(ArrangeMove move, const SceneSnapshot& snapshot, const std::unordered_set<ElementID>& ids);
} // namespace ArrangeAvailability

} // namespace vantiro
