// Brings the shapes' side of arrow bindings into step with the arrows' side.
// When an arrow's bindings change, the shapes it now binds to gain the
// back-reference {arrow, "arrow"} and the shapes it no longer binds to lose it;
// those shapes come back re-issued with bumped versions, in identifier order.
#pragma once

#include "DrawModel/Element/Edits/ElementMutationError.hpp"
#include "DrawModel/Element/Element.hpp"
#include "DrawModel/Relationships/Arrows/ArrowBindingLink.hpp"
#include "DrawModel/Relationships/Arrows/IdentifierOrder.hpp"
#include "DrawModel/Relationships/LinkageScene.hpp"
#include "DrawModel/Values/ElementID.hpp"
#include "DrawModel/Values/ElementProviders.hpp"
#include "Platform/Expected.hpp"

#include <expected>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace vantiro {

namespace ArrowBindingAcquisition {

namespace detail {

// The candidate re-issued with the arrow's back-reference added (when wanted
// and missing) or removed (when named but no longer wanted); nothing when it
// already agrees.
std::expected<std::optional<Element>, ElementMutationError>
reconcileCandidate(const Element& candidate, const ElementID& arrow, bool wants, const ClockProvider& clock,
                   const RandomProvider& random);

} // namespace detail

// The identifiers that should name the element as an arrow: its bound targets
// that an arrow may bind to. Empty for anything but a non-deleted arrow. The
// targets' own back-references are not consulted.
template <LinkageScene Scene>
std::unordered_set<ElementID> boundTargetIDs(const Element& of, const Scene& scene) {
    std::unordered_set<ElementID> ids;
    if (!ArrowBindingLink::isArrow(of))
        return ids;
    const LinearElement& linear = *of.kind().asLinear();
    for (const std::optional<ElementBinding>* binding : {&linear.startBinding(), &linear.endBinding()}) {
        if (!*binding)
            continue;
        const auto target = scene.element((*binding)->elementID);
        if (target && ArrowBindingLink::isBindableTarget(*target, scene))
            ids.insert(target->id());
    }
    return ids;
}

// The elements whose back-references had to change for the element, re-issued,
// in ascending identifier order. The first failing edit ends the whole
// reconciliation.
template <LinkageScene Scene>
std::expected<std::vector<Element>, ElementMutationError>
reconcileBoundElements(const Element& forElement, const Scene& scene, const ElementProviders& providers) {
    const std::unordered_set<ElementID> desired = boundTargetIDs(forElement, scene);
    std::unordered_map<ElementID, Element> candidates;
    for (const ElementID& id : desired) {
        if (const auto found = scene.element(id))
            candidates.insert_or_assign(id, *found);
    }
    for (const Element& namer : scene.namers(forElement.id()))
        candidates.insert_or_assign(namer.id(), namer);

    std::vector<Element> changed;
    for (const Element& candidate : IdentifierOrder::valuesInOrder(std::move(candidates))) {
        std::optional<Element> reissued = VANTIRO_TRY(detail::reconcileCandidate(
            candidate, forElement.id(), desired.contains(candidate.id()), providers.clock, providers.random));
        if (reissued)
            changed.push_back(std::move(*reissued));
    }
    return changed;
}

} // namespace ArrowBindingAcquisition

} // namespace vantiro
