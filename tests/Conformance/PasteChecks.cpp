/*
 * Checks a planned paste by pairing source k of the fragment with copy k and recording where the
 * copy is not a faithful, relinked duplicate. A first pass tests that the new identifiers are
 * fresh and fills a map from source to copy. The second pass needs that map complete, because a
 * link may point to an element later in the list. References found in the map must be renamed, and
 * those leading outside the fragment must be cut. Apart from a count mismatch, a violation does
 * not stop the checks.
 */
#include "PasteChecks.hpp"

#include <map>
#include <set>
#include <unordered_map>

namespace vantiro {

namespace Conformance::PasteChecks {

void copies(const SceneTransferFragment& fragment, const std::vector<Element>& copies,
            const SceneSnapshot& target, Vector translation, Violations& out) {
    const std::vector<Element>& sources = fragment.elements();
    // Everything below indexes both lists by the same k, so unequal lengths have to end the check
    // here.
    if (copies.size() != sources.size()) {
        out.push_back({"paste", std::to_string(copies.size()) + " copies planned for " +
                                    std::to_string(sources.size()) + " elements"});
        return;
    }
    // Starts with the scene's identifiers, deleted elements included, and grows with each copy, so
    // two copies sharing a new identifier are caught as well as a clash with the scene.
    std::set<std::string> taken;
    std::set<std::string> groupsInScene;
    for (const Element& element : target.elements) {
        taken.insert(element.id().rawValue());
        for (const GroupID& g : element.common().relationships.groupIDs)
            groupsInScene.insert(g.rawValue());
    }
    std::unordered_map<ElementID, ElementID> copyOf;
    for (std::size_t k = 0; k < sources.size(); ++k) {
        if (!taken.insert(copies[k].id().rawValue()).second)
            out.push_back({"paste identities", "the copy of " + sources[k].id().rawValue() +
                                                   " takes the identifier " + copies[k].id().rawValue() +
                                                   ", which is not fresh"});
        copyOf.emplace(sources[k].id(), copies[k].id());
    }
    // Gives nullopt for an element outside the fragment, which the link checks below read as "this
    // reference must be gone".
    auto mapped = [&](const ElementID& id) -> std::optional<ElementID> {
        const auto found = copyOf.find(id);
        return found == copyOf.end() ? std::nullopt : std::optional<ElementID>(found->second);
    };
    // The two directions together demand a one-to-one renaming across the copies. If g1 and g2
    // both become h, groupSource still holds h to g1 when g2 arrives, and the mismatch is
    // reported; groupCopy likewise catches g1 becoming both h and k.
    std::map<std::string, std::string> groupCopy;
    std::map<std::string, std::string> groupSource;
    for (std::size_t k = 0; k < sources.size(); ++k) {
        const Element& source = sources[k];
        const Element& copy = copies[k];
        const std::string name = "the copy of " + source.id().rawValue();
        const ElementCommon& a = source.common();
        const ElementCommon& b = copy.common();
        const Rect& was = a.geometry.frame;
        const Rect& is = b.geometry.frame;
        // The comparison is exact, so the position must equal this very sum of source and
        // translation; size and angle must not change at all.
        if (is.minX().value() != was.minX().value() + translation.dx.value() ||
            is.minY().value() != was.minY().value() + translation.dy.value() ||
            is.width().value() != was.width().value() || is.height().value() != was.height().value() ||
            !(b.geometry.angle == a.geometry.angle))
            out.push_back({"paste placement", name + " does not sit exactly at the translation"});
        if (b.isDeleted || b.version != 1)
            out.push_back({"paste", name + " is deleted or does not start at version 1"});
        // Groups: one fresh group per group of the fragment, the same for every copy.
        const auto& sourceGroups = a.relationships.groupIDs;
        const auto& copyGroups = b.relationships.groupIDs;
        if (sourceGroups.size() != copyGroups.size()) {
            out.push_back({"paste groups", name + " lists " + std::to_string(copyGroups.size()) +
                                               " groups for " + std::to_string(sourceGroups.size())});
        } else {
            for (std::size_t g = 0; g < sourceGroups.size(); ++g) {
                const std::string& from = sourceGroups[g].rawValue();
                const std::string& to = copyGroups[g].rawValue();
                // emplace leaves an existing entry alone and returns it, so the test below
                // compares against the first pairing seen for the group.
                const auto [entry, fresh] = groupCopy.emplace(from, to);
                const auto [back, unique] = groupSource.emplace(to, from);
                if (entry->second != to || back->second != from)
                    out.push_back({"paste groups", "group " + from +
                                                       " of the fragment does not become one group "
                                                       "of its own among the copies"});
                if (groupsInScene.contains(to))
                    out.push_back(
                        {"paste groups", name + " joins group " + to + ", which the scene already has"});
            }
        }
        // Back-references, bindings, container and frame follow the copies or are cut.
        std::optional<std::vector<BoundElement>> entries;
        // A source without a list needs a copy without one, while a source whose entries all lead
        // outside the fragment needs an empty list. Kept entries stay in their order.
        if (a.relationships.boundElements) {
            entries.emplace();
            for (const BoundElement& entry : *a.relationships.boundElements)
                if (const auto id = mapped(entry.id))
                    entries->push_back(BoundElement{*id, entry.type, entry.extraProperties});
        }
        if (!(b.relationships.boundElements == entries))
            out.push_back({"paste links", name + " does not name exactly the copies its source named"});
        const auto frame = a.relationships.frameID ? mapped(*a.relationships.frameID) : std::nullopt;
        if (!(b.relationships.frameID == frame))
            out.push_back({"paste links", name + " does not keep its frame among the copies"});
        if (const LinearElement* linear = source.kind().asLinear()) {
            const LinearElement* pasted = copy.kind().asLinear();
            // Changes nothing but the target of a binding that is followed; focus, gap and the
            // other parts must stay as they were. If the target was not copied, the whole binding
            // is expected to go.
            auto follow = [&](const std::optional<ElementBinding>& binding) -> std::optional<ElementBinding> {
                if (!binding)
                    return std::nullopt;
                const auto id = mapped(binding->elementID);
                if (!id)
                    return std::nullopt;
                ElementBinding moved = *binding;
                moved.elementID = *id;
                return moved;
            };
            // The points must be identical despite the translation: they are relative to the
            // frame, and the frame alone moves.
            if (pasted == nullptr || !(pasted->startBinding() == follow(linear->startBinding())) ||
                !(pasted->endBinding() == follow(linear->endBinding())) ||
                !(pasted->points() == linear->points()))
                out.push_back({"paste links", name + " does not bind the copies its source bound"});
        }
        if (const TextElement* text = source.kind().asText()) {
            const TextElement* pasted = copy.kind().asText();
            // A label copied without its container is expected to become free text instead of
            // pointing at the original container.
            const auto container = text->containerID() ? mapped(*text->containerID()) : std::nullopt;
            if (pasted == nullptr || !(pasted->containerID() == container))
                out.push_back({"paste links", name + " does not name the copy of its container"});
        }
        // These fields carry over unchanged, so a locked source needs a locked copy.
        if (!(a.style == b.style) || !(a.customData == b.customData) || a.link != b.link ||
            a.locked != b.locked || !(source.extraProperties() == copy.extraProperties()))
            out.push_back(
                {"paste", name + " does not keep its style, custom data, link, lock or unknown keys"});
    }
}

} // namespace Conformance::PasteChecks

} // namespace vantiro
