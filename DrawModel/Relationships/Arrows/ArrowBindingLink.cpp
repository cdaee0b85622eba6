/*
 * Decides from the stored records whether an arrow end and its target agree, for a single end or
 * for a whole list. terminalsByTarget first indexes the list's arrows and labels, then walks the
 * elements as possible targets, so finding an arrow or recognising a label is a hash lookup and a
 * target may come before its arrow.
 */
#include "DrawModel/Relationships/Arrows/ArrowBindingLink.hpp"

namespace vantiro {

namespace ArrowBindingLink {

bool isArrow(const Element& element) {
    const LinearElement* linear = element.kind().asLinear();
    return linear && linear->type() == LinearElementType::arrow && !element.common().isDeleted;
}

// ArrowNamers::names applies the same test to the same entries; change both together.
bool isNamer(const Element& element, const ElementID& ofArrow) {
    const std::optional<std::vector<BoundElement>>& entries = element.common().relationships.boundElements;
    if (!entries)
        return false;
    for (const BoundElement& entry : *entries) {
        if (entry.id == ofArrow && entry.type.rawValue == "arrow")
            return true;
    }
    return false;
}

namespace detail {

// Locked rules an element out just as deleted does, whatever its kind, so locking a shape ends its
// valid terminals even though the binding records stay as they are.
bool isBindableTarget(const Element& element, bool isBoundLabel) {
    if (element.common().isDeleted || element.common().locked)
        return false;
    switch (element.kind().which()) {
    case ElementKind::Case::rectangle:
    case ElementKind::Case::ellipse:
    case ElementKind::Case::diamond:
    case ElementKind::Case::triangle:
        return true;
    case ElementKind::Case::text:
        return !isBoundLabel;
    case ElementKind::Case::linear:
    case ElementKind::Case::freeDraw:
    case ElementKind::Case::unsupported:
        return false;
    }
    return false;
}

} // namespace detail

std::optional<Element> boundTarget(const Element& arrow, LinearEndpoint endpoint,
                                   const SnapshotLinkage& scene) {
    std::optional<ArrowTerminal> found = terminal(arrow, endpoint, scene);
    if (!found)
        return std::nullopt;
    return std::move(found->target);
}

std::unordered_map<ElementID, std::vector<ArrowTerminal>>
terminalsByTarget(std::span<const Element> elements) {
    // When an identifier repeats in the list, the last arrow with it wins.
    std::unordered_map<ElementID, Element> arrows;
    for (const Element& element : elements) {
        if (isArrow(element))
            arrows.insert_or_assign(element.id(), element);
    }
    std::unordered_set<ElementID> labels;
    for (const auto& [container, label] : BoundTextLink::labelsByContainer(elements))
        labels.insert(label.id());

    const auto lookupArrow = [&arrows](const ElementID& id) -> const Element* {
        const auto found = arrows.find(id);
        return found == arrows.end() ? nullptr : &found->second;
    };
    std::unordered_map<ElementID, std::vector<ArrowTerminal>> byTarget;
    for (const Element& element : elements) {
        std::vector<ArrowTerminal> found =
            detail::terminalsBoundTo(element, labels.contains(element.id()), lookupArrow);
        // An element without valid terminals gets no key, so a lookup that finds nothing means
        // none.
        if (!found.empty())
            byTarget.insert_or_assign(element.id(), std::move(found));
    }
    return byTarget;
}

} // namespace ArrowBindingLink

} // namespace vantiro
