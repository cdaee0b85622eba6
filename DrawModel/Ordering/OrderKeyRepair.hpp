// Repair of the order keys of an element list (first element at the bottom): finds the runs of elements
// whose keys do not fit between their neighbours, gives them keys between the keys that bound the run,
// and as a last resort gives every element a fresh key. Used after inserts, replacements, moves, group
// formation, the restore of a loaded scene and the replay of a change.
#pragma once

#include "DrawModel/Element/Element.hpp"
#include "DrawModel/FractionalIndex/FractionalIndex.hpp"
#include "DrawModel/FractionalIndex/FractionalIndexError.hpp"
#include "DrawModel/Values/ElementID.hpp"
#include "DrawModel/Values/ElementProviders.hpp"

#include <cstddef>
#include <cstdint>
#include <expected>
#include <unordered_set>
#include <vector>

namespace vantiro {

namespace SceneOrdering {

// A run of elements that receive new keys, with the elements whose keys bound it. A negative lowerBound
// means no lower bound; an upperBound at or beyond the element count means no upper bound.
struct IndexGroup {
    std::int64_t lowerBound = -1;
    std::vector<std::int64_t> members;
    std::int64_t upperBound = 0;

    bool operator==(const IndexGroup&) const = default;
};

// One element that received a new key, with its index; the restore reports each as a diagnostic.
struct RekeyedElement {
    ElementID id;
    std::size_t position = 0;

    bool operator==(const RekeyedElement&) const = default;
};

// A list with its keys assigned, and the elements whose key changed, in the order the keys were given.
struct KeyAssignment {
    std::vector<Element> elements;
    std::vector<RekeyedElement> report;
};

// Valid keys that strictly increase from the bottom; an empty list is valid.
bool hasValidIndexOrder(const std::vector<Element>& elements);

// The key is present and valid and lies strictly between the bounds that are given (the bounds themselves
// are not validated).
bool isValidIndex(const FractionalIndex* key, const FractionalIndex* lower, const FractionalIndex* upper);

// The runs whose keys do not fit; a key that is absent or invalid counts as not fitting and never bounds a
// run. One pass: the bounds found for one element are carried to the next.
std::vector<IndexGroup> indexGroups(const std::vector<Element>& elements);

// Every maximal run of consecutive elements whose identifiers are in moved, bounded by its neighbours.
std::vector<IndexGroup> movedIndexGroups(const std::vector<Element>& elements,
                                         const std::unordered_set<ElementID>& moved);

// Keys for the members of each group between the usable keys of its bounds. Bounds and members are read
// from the list as given; the first failure of key generation ends the call.
std::expected<KeyAssignment, FractionalIndexError> assignIndices(const std::vector<Element>& elements,
                                                                 const std::vector<IndexGroup>& groups,
                                                                 const ClockProvider& clock,
                                                                 const RandomProvider& random);

// As assignIndices, but the bound keys are taken as they stand, so an invalid bound fails the call.
std::expected<KeyAssignment, FractionalIndexError> assignMovedIndices(const std::vector<Element>& elements,
                                                                      const std::vector<IndexGroup>& groups,
                                                                      const ClockProvider& clock,
                                                                      const RandomProvider& random);

// Fresh keys a0, a1, a2, ... for the whole list. Never fails.
KeyAssignment reassignAllIndices(const std::vector<Element>& elements, const ClockProvider& clock,
                                 const RandomProvider& random);

// The group repair, falling back to fresh keys for everything. Never fails. Every repair of a whole list
// (the scene's own key assignment, the restore of a loaded scene, a gesture's commit) ends here.
KeyAssignment repairInvalidIndices(const std::vector<Element>& elements, const ClockProvider& clock,
                                   const RandomProvider& random);
// The same with the list's groups already found: a caller that first asks whether any run needs keys at
// all, and leaves a list without one alone, hands them on.
KeyAssignment repairInvalidIndices(const std::vector<Element>& elements,
                                   const std::vector<IndexGroup>& groups, const ClockProvider& clock,
                                   const RandomProvider& random);
// The same repair made in the list itself, for a caller that owns it: each rekeyed element replaces the
// old one at once, so that a load that rekeys thousands of elements never holds both forms of them.
// Gives the report; the keys, stamps and reports are those of the copying form.
std::vector<RekeyedElement> repairInvalidIndicesInPlace(std::vector<Element>& elements,
                                                        const std::vector<IndexGroup>& groups,
                                                        const ClockProvider& clock,
                                                        const RandomProvider& random);

// The repair after elements were moved or inserted: keys for the moved runs between their neighbours;
// when that fails or leaves the order invalid, the group repair of the list as given, and at last fresh
// keys for everything. Never fails.
std::vector<Element> repairIndices(const std::vector<Element>& elements,
                                   const std::unordered_set<ElementID>& moved, const ClockProvider& clock,
                                   const RandomProvider& random);

// The key edit of the repair: an element whose key already equals the new one is returned as it is; an
// unsupported element, or one whose version cannot rise any further, takes only the key; any other takes
// the key with the next version, a fresh nonce and then a fresh time. Never fails.
Element rekeyed(const Element& element, const FractionalIndex& key, const ClockProvider& clock,
                const RandomProvider& random);

} // namespace SceneOrdering

} // namespace vantiro
