// The three questions the relationship rules ask of a scene: which element has this identifier, which
// elements have these identifiers, and which elements name a given arrow among their back-references.
// The second is also asked as a visit, which lends each element instead of copying it: a commit's repair
// passes ask it about every element the commit touched, possibly the whole drawing.
// Every rule is written once against this concept and instantiated for SnapshotLinkage (linear scans of a
// snapshot, for computations that run once per committed change) and SceneLinkage (a hash index with
// the uncommitted states of a live gesture laid over it). None of the answers leaves out deleted
// elements; callers test isDeleted themselves.
#pragma once

#include "DrawModel/Element/Element.hpp"
#include "DrawModel/Values/ElementID.hpp"

#include <concepts>
#include <optional>
#include <unordered_set>
#include <vector>

namespace vantiro {

template <class Linkage>
concept LinkageScene = requires(const Linkage& linkage, const ElementID& id,
                                const std::unordered_set<ElementID>& ids) {
    // The element with that identifier, or no value.
    { linkage.element(id) } -> std::same_as<std::optional<Element>>;
    // The same element lent in place, or null; valid while the linkage and what it reads stay unchanged.
    // The rules ask this wherever they only look at the element, so that no copy is made.
    { linkage.find(id) } -> std::same_as<const Element*>;
    // Each element whose identifier is in the set, once; identifiers that match nothing are skipped. The
    // order differs between implementations: callers must not depend on it.
    { linkage.elements(ids) } -> std::same_as<std::vector<Element>>;
    // The same elements, lent one at a time to the visitor, in the order elements() answers.
    linkage.forEachElement(ids, [](const Element&) {});
    // Every element whose back-references hold an entry with the arrow's identifier and the type "arrow"
    // exactly, listed once however many such entries it holds.
    { linkage.namers(id) } -> std::same_as<std::vector<Element>>;
};

} // namespace vantiro
