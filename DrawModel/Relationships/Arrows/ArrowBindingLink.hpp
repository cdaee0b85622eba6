// When an arrow end is validly bound: the arrow's binding names the target, the
// target is an element an arrow may bind to, and the target names the arrow
// among its back-references. These queries find the valid ends of an arrow and
// the arrows validly bound to an element; they change nothing. The rules are
// written once for any linkage and read it only through element(id:).
#pragma once

#include "DrawModel/Element/Element.hpp"
#include "DrawModel/Element/Records/LinearEndpoint.hpp"
#include "DrawModel/Relationships/Arrows/ArrowTerminal.hpp"
#include "DrawModel/Relationships/BoundTextLink.hpp"
#include "DrawModel/Relationships/LinkageScene.hpp"
#include "DrawModel/Relationships/SnapshotLinkage.hpp"
#include "DrawModel/Values/ElementID.hpp"

#include <optional>
#include <span>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace vantiro {

namespace ArrowBindingLink {

// A line or arrow of type arrow that is not deleted.
bool isArrow(const Element& element);

// Holds an entry {arrow, "arrow"} among its back-references; both texts
// compared exactly.
bool isNamer(const Element& element, const ElementID& ofArrow);

namespace detail {

// A bindable target once the caller has said whether the element is a bound
// label.
bool isBindableTarget(const Element& element, bool isBoundLabel);

// The terminals of the arrows that the target names and that bind to it, in the
// order of its entries, each arrow once. `lookup` answers an identifier with
// the element (or nothing); only arrows count.
template <class Lookup>
std::vector<ArrowTerminal> terminalsBoundTo(const Element& target, bool isBoundLabel, const Lookup& lookup) {
    std::vector<ArrowTerminal> terminals;
    const ElementCommon& common = target.common();
    if (common.isDeleted || common.locked)
        return terminals;
    if (!isBindableTarget(target, isBoundLabel) || !common.relationships.boundElements)
        return terminals;
    const std::vector<BoundElement>& entries = *common.relationships.boundElements;
    std::unordered_set<ElementID> seen;
    for (const BoundElement& entry : entries) {
        if (entry.type.rawValue != "arrow")
            continue;
        if (!seen.insert(entry.id).second)
            continue;
        const auto arrow = lookup(entry.id);
        if (!arrow || !isArrow(*arrow))
            continue;
        const LinearElement& linear = *arrow->kind().asLinear();
        if (linear.startBinding() && linear.startBinding()->elementID == target.id())
            terminals.push_back(ArrowTerminal{*arrow, LinearEndpoint::start, target, *linear.startBinding()});
        if (linear.endBinding() && linear.endBinding()->elementID == target.id())
            terminals.push_back(ArrowTerminal{*arrow, LinearEndpoint::end, target, *linear.endBinding()});
    }
    return terminals;
}

} // namespace detail

// Not deleted, not locked, and a rectangle, ellipse, diamond or triangle, or a
// text that is not the label of a container. A label is never a target.
template <LinkageScene Scene> bool isBindableTarget(const Element& element, const Scene& scene) {
    const bool needsLabelTest = element.kind().which() == ElementKind::Case::text &&
                                !element.common().isDeleted && !element.common().locked;
    return detail::isBindableTarget(element, needsLabelTest && BoundTextLink::hasContainer(element, scene));
}

// The terminal of one end when its binding is valid.
template <LinkageScene Scene>
std::optional<ArrowTerminal> terminal(const Element& arrow, LinearEndpoint endpoint, const Scene& scene) {
    if (!isArrow(arrow))
        return std::nullopt;
    const LinearElement& linear = *arrow.kind().asLinear();
    const std::optional<ElementBinding>& binding =
        endpoint == LinearEndpoint::start ? linear.startBinding() : linear.endBinding();
    if (!binding)
        return std::nullopt;
    const Element* target = scene.find(binding->elementID);
    if (!target)
        return std::nullopt;
    if (!isBindableTarget(*target, scene) || !isNamer(*target, arrow.id()))
        return std::nullopt;
    return ArrowTerminal{arrow, endpoint, *target, *binding};
}

// The valid terminal of the start, then that of the end.
template <LinkageScene Scene> std::vector<ArrowTerminal> terminals(const Element& arrow, const Scene& scene) {
    std::vector<ArrowTerminal> found;
    for (LinearEndpoint endpoint : allLinearEndpoints) {
        if (std::optional<ArrowTerminal> each = terminal(arrow, endpoint, scene))
            found.push_back(std::move(*each));
    }
    return found;
}

// The terminals of the arrows validly bound to the target, in the order of its
// back-references, start before end for one arrow. Each terminal carries the
// target as passed in.
template <LinkageScene Scene>
std::vector<ArrowTerminal> terminalsBoundTo(const Element& target, const Scene& scene) {
    const bool isLabel =
        target.kind().which() == ElementKind::Case::text && BoundTextLink::hasContainer(target, scene);
    return detail::terminalsBoundTo(target, isLabel,
                                    [&scene](const ElementID& id) { return scene.find(id); });
}

// The element the end is validly bound to.
std::optional<Element> boundTarget(const Element& arrow, LinearEndpoint endpoint,
                                   const SnapshotLinkage& scene);

// For every element of the list that arrows of the list are validly bound to,
// those terminals; judged within the list alone.
std::unordered_map<ElementID, std::vector<ArrowTerminal>>
terminalsByTarget(std::span<const Element> elements);

} // namespace ArrowBindingLink

} // namespace vantiro
