// Keeps bound arrows attached: after an edit, every arrow bound to a changed
// element, and every changed arrow, has its bound ends put back where their
// bindings say. Collection runs over a linkage and is independent of the
// drawing's size with an indexed one; each collected repair is then applied on
// its own. The bindings and back-references themselves are never changed here.
#pragma once

#include "DrawModel/Element/Edits/ElementMutationError.hpp"
#include "DrawModel/Element/Element.hpp"
#include "DrawModel/Relationships/Arrows/ArrowBindingLink.hpp"
#include "DrawModel/Relationships/Arrows/ArrowTerminalRepair.hpp"
#include "DrawModel/Relationships/Arrows/IdentifierOrder.hpp"
#include "DrawModel/Relationships/LinkageScene.hpp"
#include "DrawModel/Values/ElementID.hpp"
#include "DrawModel/Values/ElementProviders.hpp"

#include <expected>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace ArrowBindingRepair {

// The repair of one element: its valid terminals when it is an arrow with at
// least one validly bound end.
template <LinkageScene Scene>
std::optional<ArrowTerminalRepair> terminalRepair(const Element& forElement, const Scene& scene) {
    std::vector<ArrowTerminal> found = ArrowBindingLink::terminals(forElement, scene);
    if (found.empty())
        return std::nullopt;
    ArrowTerminalRepair repair{forElement, std::nullopt, std::nullopt};
    for (ArrowTerminal& terminal : found) {
        std::optional<ArrowTerminal>& slot =
            terminal.endpoint == LinearEndpoint::start ? repair.start : repair.end;
        if (!slot)
            slot = std::move(terminal);
    }
    return repair;
}

// One repair per arrow that changed or is validly bound to a changed element,
// in ascending order of the arrow's identifier, whatever order the linkage
// answers in.
template <LinkageScene Scene>
std::vector<ArrowTerminalRepair> terminalRepairs(const std::unordered_set<ElementID>& forIDs,
                                                 const Scene& scene) {
    if (forIDs.empty())
        return {};
    std::unordered_map<ElementID, Element> candidates;
    for (const Element& changed : scene.elements(forIDs)) {
        candidates.insert_or_assign(changed.id(), changed);
        for (const ArrowTerminal& bound : ArrowBindingLink::terminalsBoundTo(changed, scene))
            candidates.insert_or_assign(bound.arrow.id(), bound.arrow);
    }
    std::vector<ArrowTerminalRepair> repairs;
    for (const Element& candidate : IdentifierOrder::valuesInOrder(std::move(candidates))) {
        if (std::optional<ArrowTerminalRepair> repair = terminalRepair(candidate, scene))
            repairs.push_back(std::move(*repair));
    }
    return repairs;
}

// The arrow with its bound ends moved where they belong; nothing when it is
// already there (and then no provider is called). An end that is not validly
// bound or not to be recomputed keeps its position.
std::expected<std::optional<Element>, ElementMutationError>
repairedArrow(const ArrowTerminalRepair& forRepair, const ClockProvider& clock, const RandomProvider& random);

std::expected<std::optional<Element>, ElementMutationError>
repairedArrow(const ArrowTerminalRepair& forRepair, const ElementProviders& providers);

} // namespace ArrowBindingRepair
