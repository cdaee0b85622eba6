// Which text is the label of which container, decided from both sides of the link together: the
// container's first "text" back-reference that resolves to an existing element decides, and that element
// is the label only if it is a text that is not deleted and names the container. Every part of the
// system asks here instead of reading the fields, so that the relation stays symmetric: container(of:)
// of a label gives the container exactly when boundText(of:) of that container gives the label.
#pragma once

#include "DrawModel/Element/Element.hpp"
#include "DrawModel/Relationships/LinkageScene.hpp"
#include "DrawModel/Relationships/SnapshotLinkage.hpp"
#include "DrawModel/Values/ElementID.hpp"

#include <optional>
#include <unordered_map>
#include <unordered_set>

namespace vantiro {

namespace BoundTextLink {

// A line, arrow or one of the four shapes, not deleted. Text, ink and unsupported elements hold no label.
bool canContain(const Element& element);

// The back-reference entry types are compared as plain text: "Text" is not "text".
bool isTextEntry(const BoundElement& entry);

template <LinkageScene Linkage>
std::optional<Element> boundText(const Element& container, const Linkage& linkage) {
    if (!canContain(container))
        return std::nullopt;
    const auto& bound = container.common().relationships.boundElements;
    if (!bound)
        return std::nullopt;
    for (const BoundElement& entry : *bound) {
        if (!isTextEntry(entry))
            continue;
        const Element* label = linkage.find(entry.id);
        if (!label)
            continue;
        const TextElement* text = label->kind().asText();
        if (text != nullptr && !label->common().isDeleted && text->containerID() == container.id())
            return *label;
        return std::nullopt;
    }
    return std::nullopt;
}

template <LinkageScene Linkage>
std::optional<Element> container(const Element& label, const Linkage& linkage) {
    const TextElement* text = label.kind().asText();
    if (text == nullptr || label.common().isDeleted || !text->containerID())
        return std::nullopt;
    const Element* found = linkage.find(*text->containerID());
    if (!found || !canContain(*found))
        return std::nullopt;
    const std::optional<Element> boundLabel = boundText(*found, linkage);
    if (!boundLabel || !(boundLabel->id() == label.id()))
        return std::nullopt;
    return *found;
}

// The element is a bound label.
template <LinkageScene Linkage> bool hasContainer(const Element& element, const Linkage& linkage) {
    return container(element, linkage).has_value();
}

// A text that names a container which does not take it as its label.
bool hasBrokenContainerLink(const Element& element, const SnapshotLinkage& linkage);

// Container identifier to label, judged within the list alone (where no linkage exists, such as the
// renderer's label index of a whole scene). With unique identifiers each entry is what boundText gives.
template <class Elements> std::unordered_map<ElementID, Element> labelsByContainer(const Elements& elements) {
    std::unordered_set<ElementID> all;
    std::unordered_map<ElementID, const Element*> texts;
    for (const Element& element : elements) {
        all.insert(element.id());
        if (element.kind().asText() != nullptr && !element.common().isDeleted)
            texts.insert_or_assign(element.id(), &element);
    }
    std::unordered_map<ElementID, Element> labels;
    for (const Element& candidate : elements) {
        if (!canContain(candidate))
            continue;
        const auto& bound = candidate.common().relationships.boundElements;
        if (!bound)
            continue;
        for (const BoundElement& entry : *bound) {
            if (!isTextEntry(entry) || !all.contains(entry.id))
                continue;
            const auto text = texts.find(entry.id);
            if (text != texts.end() && text->second->kind().asText()->containerID() == candidate.id())
                labels.insert_or_assign(candidate.id(), *text->second);
            break;
        }
    }
    return labels;
}

// The set with the labels of its containers added; labels of elements outside the set are not added.
std::unordered_set<ElementID> addingBoundText(const std::unordered_set<ElementID>& to,
                                              const SnapshotLinkage& linkage);

} // namespace BoundTextLink

} // namespace vantiro
