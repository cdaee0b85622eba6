// The linkage a transaction's commit runs its repair passes over: the answers of a snapshot linkage of the
// working scene, found through the scene's own position index instead of scans, so that committing an
// edit of a few elements costs the same in a drawing of any size. Holds the scene by reference: it lives
// only while one pass collects its repairs, before the pass changes the scene.
#pragma once

#include "DrawModel/Element/Element.hpp"
#include "DrawModel/Relationships/LinkageScene.hpp"
#include "DrawModel/Scene/Scene.hpp"
#include "DrawModel/Values/ElementID.hpp"

#include <cstddef>
#include <optional>
#include <unordered_set>
#include <vector>

namespace vantiro {

class IndexedSnapshotLinkage {
public:
    explicit IndexedSnapshotLinkage(const Scene& scene) : scene_(scene) {}

    std::optional<Element> element(const ElementID& id) const { return scene_.element(id); }
    const Element* find(const ElementID& id) const {
        const std::optional<std::size_t> position = scene_.position(id);
        return position ? &scene_.snapshot().elements[*position] : nullptr;
    }
    // In scene order, as the snapshot linkage answers.
    std::vector<Element> elements(const std::unordered_set<ElementID>& ids) const;
    // In scene order, which reads the list front to back. A set that names a good part of the scene is
    // answered by one pass over the list that asks the set, rather than a lookup in the scene's index
    // per identifier: the elements are then read in the order they lie in memory.
    template <class Visit>
    void forEachElement(const std::unordered_set<ElementID>& ids, Visit&& visit) const {
        const ElementList& elements = scene_.snapshot().elements;
        if (ids.empty())
            return;
        if (ids.size() >= elements.size() / scanShare) {
            for (const Element& element : elements)
                if (ids.contains(element.id()))
                    visit(element);
            return;
        }
        for (std::size_t position : positions(ids))
            visit(elements[position]);
    }
    // In scene order. The commit's passes never ask it; it scans the scene.
    std::vector<Element> namers(const ElementID& arrow) const;

private:
    // A set of at least this share of the scene (1 / scanShare) is answered by a scan.
    static constexpr std::size_t scanShare = 2;

    // Ascending positions of the identifiers the scene holds.
    std::vector<std::size_t> positions(const std::unordered_set<ElementID>& ids) const;

    const Scene& scene_;
};

static_assert(LinkageScene<IndexedSnapshotLinkage>);

} // namespace vantiro
