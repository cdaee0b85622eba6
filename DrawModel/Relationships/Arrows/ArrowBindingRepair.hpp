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
#include "DrawModel/Relationships/LinkageScene.hpp"
#include "DrawModel/Values/ElementID.hpp"
#include "DrawModel/Values/ElementProviders.hpp"

#include <algorithm>
#include <expected>
#include <optional>
#include <unordered_set>
#include <vector>

namespace vantiro {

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

// False only for an element that adds nothing to terminalRepairs when listed among the changed ones:
// it is no arrow and names no arrow among its back-references. A commit that changed many elements asks
// this first and hands terminalRepairs only the rest.
bool mayNeedTerminalRepairs(const Element& changed);

// One repair per arrow among the changed elements or validly bound to one of them, in ascending order of
// the arrow's identifier, whatever order they are visited in. visitChanged(visit) lends each changed
// element to visit: a commit that knows where its changed elements lie visits them without lookups.
template <LinkageScene Scene, class VisitChanged>
std::vector<ArrowTerminalRepair> terminalRepairsOf(VisitChanged&& visitChanged, const Scene& scene) {
    // Only arrows have terminals, so only arrows are collected: a change of a whole drawing copies its
    // arrows, not every element. An arrow reached twice is the same element both times.
    std::vector<Element> candidates;
    visitChanged([&](const Element& changed) {
        if (ArrowBindingLink::isArrow(changed))
            candidates.push_back(changed);
        for (ArrowTerminal& bound : ArrowBindingLink::terminalsBoundTo(changed, scene))
            candidates.push_back(std::move(bound.arrow));
    });
    std::sort(candidates.begin(), candidates.end(),
              [](const Element& a, const Element& b) { return a.id() < b.id(); });
    candidates.erase(std::unique(candidates.begin(), candidates.end(),
                                 [](const Element& a, const Element& b) { return a.id() == b.id(); }),
                     candidates.end());
    std::vector<ArrowTerminalRepair> repairs;
    repairs.reserve(candidates.size());
    for (const Element& candidate : candidates) {
        if (std::optional<ArrowTerminalRepair> repair = terminalRepair(candidate, scene))
            repairs.push_back(std::move(*repair));
    }
    return repairs;
}

// One repair per arrow that changed or is validly bound to a changed element,
// in ascending order of the arrow's identifier, whatever order the linkage
// answers in.
template <LinkageScene Scene>
std::vector<ArrowTerminalRepair> terminalRepairs(const std::unordered_set<ElementID>& forIDs,
                                                 const Scene& scene) {
    if (forIDs.empty())
        return {};
    return terminalRepairsOf([&](auto&& visit) { scene.forEachElement(forIDs, visit); }, scene);
}

// The arrow with its bound ends moved where they belong; nothing when it is
// already there (and then no provider is called). An end that is not validly
// bound or not to be recomputed keeps its position.
std::expected<std::optional<Element>, ElementMutationError>
repairedArrow(const ArrowTerminalRepair& forRepair, const ClockProvider& clock, const RandomProvider& random);

std::expected<std::optional<Element>, ElementMutationError>
repairedArrow(const ArrowTerminalRepair& forRepair, const ElementProviders& providers);

} // namespace ArrowBindingRepair

} // namespace vantiro
