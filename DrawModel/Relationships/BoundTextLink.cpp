/*
 * Holds the parts of the label relation that need no template: the tests on a single element or
 * entry, and two questions put to a snapshot linkage. Those two rely on the two-sided lookups in
 * the header, so a one-sided link never counts as a label here.
 */
#include "DrawModel/Relationships/BoundTextLink.hpp"

namespace vantiro {

namespace BoundTextLink {

bool canContain(const Element& element) {
    if (element.common().isDeleted)
        return false;
    switch (element.kind().which()) {
    case ElementKind::Case::rectangle:
    case ElementKind::Case::ellipse:
    case ElementKind::Case::diamond:
    case ElementKind::Case::triangle:
    case ElementKind::Case::linear:
        return true;
    case ElementKind::Case::text:
    case ElementKind::Case::freeDraw:
    case ElementKind::Case::unsupported:
        return false;
    }
    return false;
}

bool isTextEntry(const BoundElement& entry) {
    return entry.type.rawValue == "text";
}

bool hasBrokenContainerLink(const Element& element, const SnapshotLinkage& linkage) {
    const TextElement* text = element.kind().asText();
    return text != nullptr && text->containerID().has_value() && !container(element, linkage);
}

std::unordered_set<ElementID> addingBoundText(const std::unordered_set<ElementID>& to,
                                              const SnapshotLinkage& linkage) {
    if (to.empty())
        return to;
    // Labels go into a copy while membership is tested against the given set, so an added label
    // does not widen the search.
    std::unordered_set<ElementID> result = to;
    for (const Element& element : linkage.snapshot().elements) {
        if (!to.contains(element.id()))
            continue;
        if (const std::optional<Element> label = boundText(element, linkage))
            result.insert(label->id());
    }
    return result;
}

} // namespace BoundTextLink

} // namespace vantiro
