/*
 * Answers linkage questions from two layers: an immutable index shared through a pointer, and a
 * map of overriding states that takes precedence over it. The constructor fills the index,
 * overlaying starts a new linkage on the same index, and override keeps the map and its reverse
 * list from arrow to naming elements in step. Each lookup tries the overrides first and falls back
 * to the index.
 */
#include "DrawModel/Relationships/SceneLinkage.hpp"

#include "DrawModel/Relationships/ArrowNamers.hpp"

#include <algorithm>

namespace vantiro {

SceneLinkage::SceneLinkage(const SceneSnapshot& snapshot) {
    auto index = std::make_shared<Index>();
    // The list must be in place before the loop, because both maps are keyed by the addresses of
    // identifiers inside it. Keys taken from the snapshot parameter could dangle once that
    // snapshot is gone.
    index->elements = snapshot.elements;
    index->positionsByID.reserve(snapshot.elements.size());
    std::size_t position = 0;
    for (const Element& element : index->elements) {
        index->positionsByID.insert_or_assign(&element.id(), position);
        if (const auto& bound = element.common().relationships.boundElements) {
            for (const BoundElement& entry : *bound) {
                if (!ArrowNamers::isArrowEntry(entry))
                    continue;
                auto namers = index->namersByArrow.find(entry.id);
                if (namers == index->namersByArrow.end())
                    namers = index->namersByArrow.emplace(&entry.id, std::vector<std::size_t>()).first;
                // Positions only grow, so an element already listed for this arrow is the last one.
                if (namers->second.empty() || namers->second.back() != position)
                    namers->second.push_back(position);
            }
        }
        ++position;
    }
    index_ = std::move(index);
}

std::vector<ElementID> SceneLinkage::arrowIDsNamed(const Element& by) {
    return ArrowNamers::arrowIDsNamed(by);
}

void SceneLinkage::override(const ElementState& state) {
    const Element& element = state.element;
    const ElementID& id = element.id();
    // The old state's arrow entries are withdrawn while that state is still stored, since they are
    // read from it. If an element named arrow a and now names b, skipping this would keep it
    // listed under a.
    if (const auto previous = overrides_.find(id); previous != overrides_.end()) {
        for (const ElementID& arrow : ArrowNamers::arrowIDsNamed(previous->second)) {
            const auto namers = overrideNamersByArrow_.find(arrow);
            if (namers == overrideNamersByArrow_.end())
                continue;
            std::erase(namers->second, id);
            if (namers->second.empty())
                overrideNamersByArrow_.erase(namers);
        }
    }
    overrides_.insert_or_assign(id, element);
    for (ElementID& arrow : ArrowNamers::arrowIDsNamed(element))
        overrideNamersByArrow_[std::move(arrow)].push_back(id);
}

// Begins with the index alone; this linkage's own overrides are not carried over.
SceneLinkage SceneLinkage::overlaying(std::span<const ElementState> states) const {
    SceneLinkage overlay(index_);
    overlay.overrides_.reserve(states.size());
    for (const ElementState& state : states)
        overlay.override(state);
    return overlay;
}

const Element* SceneLinkage::indexed(const ElementID& id) const {
    const auto found = index_->positionsByID.find(id);
    return found == index_->positionsByID.end() ? nullptr : &index_->elements[found->second];
}

std::optional<Element> SceneLinkage::element(const ElementID& id) const {
    if (const Element* found = find(id))
        return *found;
    return std::nullopt;
}

// An override hides the indexed element even when it is marked deleted.
const Element* SceneLinkage::find(const ElementID& id) const {
    if (const auto overridden = overrides_.find(id); overridden != overrides_.end())
        return &overridden->second;
    return indexed(id);
}

std::vector<Element> SceneLinkage::elements(const std::unordered_set<ElementID>& ids) const {
    std::vector<Element> found;
    forEachElement(ids, [&found](const Element& element) { found.push_back(element); });
    return found;
}

std::vector<Element> SceneLinkage::namers(const ElementID& arrow) const {
    std::vector<Element> found;
    if (const auto indexNamers = index_->namersByArrow.find(arrow);
        indexNamers != index_->namersByArrow.end()) {
        for (std::size_t position : indexNamers->second) {
            const ElementID& id = index_->elements[position].id();
            // An overridden element is judged by its override alone: if that still names the
            // arrow, the second part adds it, and if not, the indexed state is outdated. Without
            // the skip it could be listed twice or wrongly.
            if (overrides_.contains(id))
                continue;
            if (const Element* element = indexed(id))
                found.push_back(*element);
        }
    }
    if (const auto overrideNamers = overrideNamersByArrow_.find(arrow);
        overrideNamers != overrideNamersByArrow_.end()) {
        for (const ElementID& id : overrideNamers->second)
            if (const auto overridden = overrides_.find(id); overridden != overrides_.end())
                found.push_back(overridden->second);
    }
    return found;
}

} // namespace vantiro
