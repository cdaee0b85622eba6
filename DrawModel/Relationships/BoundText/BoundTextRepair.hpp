// Keeps labels in place: after a container moves, resizes or rotates, or a
// label's size or alignment changes, the label is put back where the label
// geometry says. Pairs are collected over a linkage, then each label is placed
// on its own; only the label's frame origin and angle ever change.
#pragma once

#include "DrawModel/Element/Edits/ElementMutationError.hpp"
#include "DrawModel/Element/Element.hpp"
#include "DrawModel/Relationships/Arrows/IdentifierOrder.hpp"
#include "DrawModel/Relationships/BoundTextLink.hpp"
#include "DrawModel/Relationships/LinkageScene.hpp"
#include "DrawModel/Values/ElementID.hpp"
#include "DrawModel/Values/ElementProviders.hpp"

#include <expected>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace vantiro {

namespace BoundTextRepair {

// A container and the label it holds.
struct LabelPair {
    Element container;
    Element label;

    bool operator==(const LabelPair&) const = default;
};

// False only for an element that adds no pair to affectedLabels when listed among the changed ones: it
// is no container with a "text" back-reference and no text naming a container. A commit that changed
// many elements asks this first and hands affectedLabels only the rest.
bool mayBeInLabelPair(const Element& changed);

// Every pair touched by the changed elements that visitChanged(visit) lends to visit (a changed
// container with its label, or a changed label with its container), once each, in ascending order of the
// container's identifier: a commit that knows where its changed elements lie visits them without lookups.
template <LinkageScene Scene, class VisitChanged>
std::vector<LabelPair> affectedLabelsOf(VisitChanged&& visitChanged, const Scene& scene) {
    std::unordered_map<ElementID, LabelPair> pairs;
    visitChanged([&](const Element& changed) {
        if (const auto label = BoundTextLink::boundText(changed, scene)) {
            pairs.insert_or_assign(changed.id(), LabelPair{changed, *label});
        } else if (const auto container = BoundTextLink::container(changed, scene)) {
            pairs.insert_or_assign(container->id(), LabelPair{*container, changed});
        }
    });
    return IdentifierOrder::valuesInOrder(std::move(pairs));
}

// Every pair touched by the changed elements (a changed container with its
// label, or a changed label with its container), once each, in ascending order
// of the container's identifier.
template <LinkageScene Scene>
std::vector<LabelPair> affectedLabels(const std::unordered_set<ElementID>& forIDs, const Scene& scene) {
    if (forIDs.empty())
        return {};
    return affectedLabelsOf([&](auto&& visit) { scene.forEachElement(forIDs, visit); }, scene);
}

// The label moved into its place in the container; nothing when it is already
// there (and then no provider is called) or when no place can be computed. The
// link between the two is not checked here.
std::expected<std::optional<Element>, ElementMutationError>
placeLabel(const LabelPair& pair, const ClockProvider& clock, const RandomProvider& random);

std::expected<std::optional<Element>, ElementMutationError> placeLabel(const LabelPair& pair,
                                                                       const ElementProviders& providers);

// The same, given the pair as it stood before the edit that changed it. A label that stays around its own
// centre (on a bent arrow) then follows its container: its former centre goes where the container's change
// takes it, so it moves, scales and turns with the arrow.
std::expected<std::optional<Element>, ElementMutationError> placeLabel(const LabelPair& pair,
                                                                       const LabelPair& former,
                                                                       const ClockProvider& clock,
                                                                       const RandomProvider& random);

} // namespace BoundTextRepair

} // namespace vantiro
