/*
 * Works out from a snapshot which links between elements hold, asking both sides: an arrow and its
 * target, or a label and its container, must name each other. Lookups by id go through an index
 * built once in the constructor, which the queries then only read. Group questions are answered by
 * walking the element list instead. The links that only one side records are gathered separately,
 * each with a flag telling whether its two elements are in a state to hold it.
 */
#include "LinkOracle.hpp"

namespace vantiro {

namespace Conformance {

namespace {

bool isTextEntry(const BoundElement& entry) {
    return entry.type.rawValue == "text";
}
bool isArrowEntry(const BoundElement& entry) {
    return entry.type.rawValue == "arrow";
}

} // namespace

// try_emplace keeps the first position of a repeated id: for ids a, b, a the index gives a → 0.
// The later copy is met only by walks over the whole list.
LinkOracle::LinkOracle(const SceneSnapshot& snapshot) : snapshot_(snapshot) {
    for (std::size_t k = 0; k < snapshot_.elements.size(); ++k)
        firstPosition_.try_emplace(snapshot_.elements[k].id(), k);
}

const Element* LinkOracle::find(const ElementID& id) const {
    const auto found = firstPosition_.find(id);
    return found == firstPosition_.end() ? nullptr : &snapshot_.elements[found->second];
}

bool LinkOracle::isShape(const Element& element) {
    switch (element.kind().which()) {
    case ElementKind::Case::rectangle:
    case ElementKind::Case::ellipse:
    case ElementKind::Case::diamond:
    case ElementKind::Case::triangle:
        return true;
    default:
        return false;
    }
}

// Lines and arrows can carry a label as well as the four shapes; a deleted element cannot.
bool LinkOracle::isContainerKind(const Element& element) {
    return !element.common().isDeleted && (isShape(element) || element.kind().asLinear() != nullptr);
}

bool LinkOracle::isLiveArrow(const Element& element) {
    const LinearElement* linear = element.kind().asLinear();
    return linear != nullptr && linear->type() == LinearElementType::arrow && !element.common().isDeleted;
}

// Both the id and the entry's type must match, so a text entry with the arrow's id does not count.
// Deletion is not looked at here; callers that care test it themselves.
bool LinkOracle::namesArrow(const Element& element, const ElementID& arrow) {
    const auto& bound = element.common().relationships.boundElements;
    if (!bound)
        return false;
    for (const BoundElement& entry : *bound)
        if (entry.id == arrow && isArrowEntry(entry))
            return true;
    return false;
}

// The first text entry whose id is found in the snapshot decides the label. Entries of other types
// and ids that find nothing are passed over.
const Element* LinkOracle::boundText(const Element& container) const {
    if (!isContainerKind(container))
        return nullptr;
    const auto& bound = container.common().relationships.boundElements;
    if (!bound)
        return nullptr;
    for (const BoundElement& entry : *bound) {
        if (!isTextEntry(entry))
            continue;
        const Element* label = find(entry.id);
        if (label == nullptr)
            continue;
        const TextElement* text = label->kind().asText();
        if (text != nullptr && !label->common().isDeleted && text->containerID() == container.id())
            return label;
        // The deciding entry failed, and later ones get no turn. With text entries x (not in the
        // snapshot), y (deleted) and z (sound), x is skipped, y decides and the answer is null.
        return nullptr;
    }
    return nullptr;
}

// Asks the container back through boundText, so when two texts name the same container only the
// one its deciding entry picks gets an answer.
const Element* LinkOracle::container(const Element& label) const {
    const TextElement* text = label.kind().asText();
    if (text == nullptr || label.common().isDeleted || !text->containerID())
        return nullptr;
    const Element* found = find(*text->containerID());
    if (found == nullptr || !isContainerKind(*found))
        return nullptr;
    const Element* back = boundText(*found);
    return back != nullptr && back->id() == label.id() ? found : nullptr;
}

// A text can be bound to only while it is not itself a label. Locked elements are refused,
// whatever their kind.
bool LinkOracle::isBindableTarget(const Element& element) const {
    if (element.common().isDeleted || element.common().locked)
        return false;
    if (isShape(element))
        return true;
    return element.kind().asText() != nullptr && !isBoundLabel(element);
}

// Null unless the arrow is live, the chosen end has a binding, and the element found for it is
// bindable and names the arrow in return.
const Element* LinkOracle::boundTarget(const Element& arrow, bool start) const {
    if (!isLiveArrow(arrow))
        return nullptr;
    const LinearElement& linear = *arrow.kind().asLinear();
    const auto& binding = start ? linear.startBinding() : linear.endBinding();
    if (!binding)
        return nullptr;
    const Element* target = find(binding->elementID);
    if (target == nullptr || !isBindableTarget(*target) || !namesArrow(*target, arrow.id()))
        return nullptr;
    return target;
}

// One pair per bound end, true for the start. An arrow with both ends on the target gives two
// pairs, start first, and arrows follow the order of the target's entries.
std::vector<std::pair<ElementID, bool>> LinkOracle::terminalsBoundTo(const Element& target) const {
    std::vector<std::pair<ElementID, bool>> terminals;
    if (!isBindableTarget(target))
        return terminals;
    const auto& bound = target.common().relationships.boundElements;
    if (!bound)
        return terminals;
    // An arrow listed twice would otherwise report its ends twice.
    std::set<std::string> seen;
    for (const BoundElement& entry : *bound) {
        if (!isArrowEntry(entry) || !seen.insert(entry.id.rawValue()).second)
            continue;
        const Element* arrow = find(entry.id);
        if (arrow == nullptr || !isLiveArrow(*arrow))
            continue;
        const LinearElement& linear = *arrow->kind().asLinear();
        if (linear.startBinding() && linear.startBinding()->elementID == target.id())
            terminals.emplace_back(arrow->id(), true);
        if (linear.endBinding() && linear.endBinding()->elementID == target.id())
            terminals.emplace_back(arrow->id(), false);
    }
    return terminals;
}

// Bound labels are left out, while unsupported elements count.
std::size_t LinkOracle::memberCount(const std::string& group) const {
    std::size_t count = 0;
    for (const Element& element : snapshot_.elements) {
        if (element.common().isDeleted || isBoundLabel(element))
            continue;
        for (const GroupID& g : element.common().relationships.groupIDs)
            if (g.rawValue() == group) {
                ++count;
                // An element that lists the group twice still counts once.
                break;
            }
    }
    return count;
}

// Unlike memberCount, this takes bound labels and leaves out unsupported elements. For a group of
// a rectangle, its label and two unsupported elements, memberCount gives 3 and this gives 2.
std::size_t LinkOracle::carrierCount(const std::string& group) const {
    std::size_t count = 0;
    for (const Element& element : snapshot_.elements) {
        if (element.common().isDeleted || element.kind().asUnsupported() != nullptr)
            continue;
        for (const GroupID& g : element.common().relationships.groupIDs)
            if (g.rawValue() == group) {
                ++count;
                break;
            }
    }
    return count;
}

// Being a set, the result drops the nesting order and any repeats; compare it only where order
// does not matter.
std::set<std::string> LinkOracle::groupSet(const Element& element) const {
    std::set<std::string> groups;
    if (element.common().isDeleted || isBoundLabel(element))
        return groups;
    for (const GroupID& g : element.common().relationships.groupIDs)
        groups.insert(g.rawValue());
    return groups;
}

// Keys are made of the kind of link and the ids, not positions, so reordering elements leaves them
// unchanged. `from` is the side that records the link, `to` the one that does not answer it. Links
// on deleted or unbindable elements are listed too, with `live` false.
std::map<std::string, LinkOracle::OneSidedLink> LinkOracle::oneSidedLinks() const {
    std::map<std::string, OneSidedLink> links;
    auto note = [&](std::string key, const Element& from, const Element& to, bool live, std::string text) {
        // emplace keeps the first link noted under a key, so repeated entries or copies of an id
        // add nothing.
        links.emplace(std::move(key), OneSidedLink{std::move(text), live, from.id(), to.id()});
    };
    for (const Element& element : snapshot_.elements) {
        const std::string& id = element.id().rawValue();
        const LinearElement* linear = element.kind().asLinear();
        // An arrow end binding an element that does not name the arrow.
        if (linear != nullptr && linear->type() == LinearElementType::arrow) {
            for (bool start : {true, false}) {
                const auto& binding = start ? linear->startBinding() : linear->endBinding();
                if (!binding)
                    continue;
                const Element* target = find(binding->elementID);
                // An id that finds no element is not noted, since there is no second side to
                // report.
                if (target != nullptr && !namesArrow(*target, element.id()))
                    note("binds " + id + (start ? " start " : " end ") + target->id().rawValue(), element,
                         *target, isLiveArrow(element) && isBindableTarget(*target),
                         "arrow " + id + (start ? " start" : " end") + " binds " + target->id().rawValue() +
                             ", which does not name it");
            }
        }
        const auto& bound = element.common().relationships.boundElements;
        if (bound) {
            // Follows the rule of boundText: only the first text entry that finds an element can
            // make a live link.
            bool deciding = true;
            for (const BoundElement& entry : *bound) {
                const Element* other = find(entry.id);
                if (isArrowEntry(entry) && other != nullptr && other->kind().asLinear() != nullptr &&
                    other->kind().asLinear()->type() == LinearElementType::arrow) {
                    // An element naming an arrow that binds neither end to it.
                    const LinearElement& arrow = *other->kind().asLinear();
                    // One end is enough to answer the entry, and the arrow's deletion affects only
                    // `live`.
                    const bool binds =
                        (arrow.startBinding() && arrow.startBinding()->elementID == element.id()) ||
                        (arrow.endBinding() && arrow.endBinding()->elementID == element.id());
                    if (!binds)
                        note("names " + id + " " + entry.id.rawValue(), element, *other,
                             isBindableTarget(element) && isLiveArrow(*other),
                             id + " names arrow " + entry.id.rawValue() + ", which binds no end to it");
                }
                if (isTextEntry(entry) && other != nullptr) {
                    // A container listing a text that names another container.
                    const TextElement* text = other->kind().asText();
                    // A text without a container also differs from this id, so it is noted as
                    // well.
                    if (text != nullptr && text->containerID() != element.id())
                        note("lists " + id + " " + entry.id.rawValue(), element, *other,
                             deciding && isContainerKind(element) && !other->common().isDeleted,
                             id + " lists text " + entry.id.rawValue() + ", which names another container");
                    // Cleared even if the element found is not a text, because boundText stops
                    // there too.
                    deciding = false;
                }
            }
        }
        // A text naming a container whose deciding text entry is not this text.
        if (const TextElement* text = element.kind().asText(); text != nullptr && text->containerID()) {
            const Element* named = find(*text->containerID());
            if (named == nullptr)
                continue;
            // Found without testing deletion, unlike boundText: a deleted label that its container
            // still lists first is not one-sided.
            const Element* decided = nullptr;
            if (named->common().relationships.boundElements)
                for (const BoundElement& entry : *named->common().relationships.boundElements)
                    if (isTextEntry(entry) && (decided = find(entry.id)) != nullptr)
                        break;
            // Compares addresses, not ids, so a second text with a repeated id is noted even when
            // its container lists that id.
            if (decided != &element)
                note("contained " + id + " " + named->id().rawValue(), element, *named,
                     !element.common().isDeleted && isContainerKind(*named) && boundText(*named) != &element,
                     "text " + id + " names container " + named->id().rawValue() +
                         ", which does not take it as its label");
        }
    }
    return links;
}

// Takes both sides of every link, including those that are not live.
std::set<ElementID> LinkOracle::oneSidedParticipants() const {
    std::set<ElementID> participants;
    for (const auto& [key, link] : oneSidedLinks()) {
        participants.insert(link.from);
        participants.insert(link.to);
    }
    return participants;
}

} // namespace Conformance

} // namespace vantiro
