// The linkage the store keeps for its committed scene: a hash index built once from the committed
// snapshot, shared by every copy and never changed, with the uncommitted states of a live gesture laid
// over it. The gesture pipeline asks its questions on every pointer movement, so each answer costs hashed
// lookups only, and laying states over the index costs work in the number of states, not the scene size.
#pragma once

#include "DrawModel/Element/Element.hpp"
#include "DrawModel/Relationships/LinkageScene.hpp"
#include "DrawModel/Scene/ElementState.hpp"
#include "DrawModel/Scene/SceneSnapshot.hpp"
#include "DrawModel/Values/ElementID.hpp"
#include "DrawModel/Values/ElementIDPointerKeys.hpp"

#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace vantiro {

class SceneLinkage {
public:
    // A full index over the snapshot and no overrides. Where an identifier repeats (no valid scene holds
    // one) the last element wins.
    explicit SceneLinkage(const SceneSnapshot& snapshot);

    // The arrows the element's back-references name, each once, in order of first mention.
    static std::vector<ElementID> arrowIDsNamed(const Element& by);

    // The state's element becomes this linkage's current state of its identifier.
    void override(const ElementState& state);

    // A linkage over the same index whose overrides come from these states alone, a later state of an
    // identifier winning. This linkage is unchanged.
    SceneLinkage overlaying(std::span<const ElementState> states) const;

    std::optional<Element> element(const ElementID& id) const;
    const Element* find(const ElementID& id) const;
    // In the iteration order of the set.
    std::vector<Element> elements(const std::unordered_set<ElementID>& ids) const;
    template <class Visit>
    void forEachElement(const std::unordered_set<ElementID>& ids, Visit&& visit) const {
        for (const ElementID& id : ids) {
            if (const auto overridden = overrides_.find(id); overridden != overrides_.end())
                visit(overridden->second);
            else if (const Element* element = indexed(id))
                visit(*element);
        }
    }
    // First the index's namers without an override, in snapshot order; then the overridden elements whose
    // override names the arrow, in the order they were last overridden.
    std::vector<Element> namers(const ElementID& arrow) const;

private:
    // The index's keys point at identifiers inside the elements of its own list, which never changes
    // while the index lives: building it copies no identifier. Lookups take an ElementID directly.
    using KeyHash = ElementIDPointerHash;
    using KeyEqual = ElementIDPointerEqual;
    template <class Value> using KeyedByID = std::unordered_map<const ElementID*, Value, KeyHash, KeyEqual>;

    // Elements are found through their positions in the snapshot's list, which the index shares.
    struct Index {
        ElementList elements;
        KeyedByID<std::size_t> positionsByID;
        // For each arrow, the positions of the snapshot's elements that name it, in snapshot order.
        KeyedByID<std::vector<std::size_t>> namersByArrow;
    };

    explicit SceneLinkage(std::shared_ptr<const Index> index) : index_(std::move(index)) {}

    const Element* indexed(const ElementID& id) const;

    std::shared_ptr<const Index> index_;
    std::unordered_map<ElementID, Element> overrides_;
    // Never holds an empty list; every identifier listed under an arrow is overridden by a state naming it.
    std::unordered_map<ElementID, std::vector<ElementID>> overrideNamersByArrow_;
};

static_assert(LinkageScene<SceneLinkage>);

} // namespace vantiro
