// The z-order moves over an element list (first element at the bottom): bring forward and send backward
// by one step, bring to front and send to back. A move returns the reordered list, or no value when
// nothing would move, and never changes keys; the scene and the store repair the keys afterwards. The
// editor enables its arrange commands exactly when the move returns a value.
#pragma once

#include "DrawModel/Element/Element.hpp"
#include "DrawModel/Values/ElementID.hpp"

#include <optional>
#include <unordered_set>
#include <vector>

namespace vantiro {

namespace SceneOrdering {

// The shape of a move as the editor and the store hand it around: the list, the identifiers to move and
// the direction (true: forward, or to the front).
using Move = std::optional<std::vector<Element>> (*)(const std::vector<Element>& elements,
                                                     const std::unordered_set<ElementID>& ids,
                                                     bool direction);

// Each run of selected elements passes exactly one visible element, together with the deleted elements
// between them, which keep their order and end up on the far side of the run. Selected elements never
// pass one another: a run whose next visible element is selected stays where it is, so runs that are
// separated only by deleted elements move together or not at all. No value when any identifier is
// missing, the list is empty, or no run moved.
std::optional<std::vector<Element>> moveOneStep(const std::vector<Element>& elements,
                                                const std::unordered_set<ElementID>& ids, bool forward);

// The selected elements, in their order, to the top (after every unselected element above the lowest
// selected one) or to the bottom (before every unselected element below the highest selected one).
// Deleted elements count like any other. No value when the order would not change.
std::optional<std::vector<Element>> moveToEdge(const std::vector<Element>& elements,
                                               const std::unordered_set<ElementID>& ids, bool toFront);

bool canMoveOneStep(const std::vector<Element>& elements, const std::unordered_set<ElementID>& ids,
                    bool forward);
bool canMoveToEdge(const std::vector<Element>& elements, const std::unordered_set<ElementID>& ids,
                   bool toFront);

} // namespace SceneOrdering

} // namespace vantiro
