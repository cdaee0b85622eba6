// The linkage answered directly from one snapshot by scanning its elements: built on the spot wherever a
// snapshot is at hand (the store's commit runs its repair passes over one, the editor queries one).
// Nothing is computed in advance, and copying the snapshot in copies pointers only.
#pragma once

#include "DrawModel/Relationships/LinkageScene.hpp"
#include "DrawModel/Scene/SceneSnapshot.hpp"

#include <optional>
#include <unordered_set>
#include <vector>

namespace vantiro {

class SnapshotLinkage {
public:
    explicit SnapshotLinkage(SceneSnapshot snapshot) : snapshot_(std::move(snapshot)) {}

    const SceneSnapshot& snapshot() const { return snapshot_; }

    // The first element in list order with that identifier.
    std::optional<Element> element(const ElementID& id) const;
    const Element* find(const ElementID& id) const;
    // In list order.
    std::vector<Element> elements(const std::unordered_set<ElementID>& ids) const;
    template <class Visit>
    void forEachElement(const std::unordered_set<ElementID>& ids, Visit&& visit) const {
        if (ids.empty())
            return;
        for (const Element& element : snapshot_.elements)
            if (ids.contains(element.id()))
                visit(element);
    }
    // In list order.
    std::vector<Element> namers(const ElementID& arrow) const;

private:
    SceneSnapshot snapshot_;
};

static_assert(LinkageScene<SnapshotLinkage>);

} // namespace vantiro
