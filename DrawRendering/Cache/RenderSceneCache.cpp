#include "DrawRendering/Cache/RenderSceneCache.hpp"

#include "DrawRendering/Build/ElementRenderBuilder.hpp"

#include <unordered_set>

namespace vantiro {

namespace {

// Edges count: a rectangle that only touches the visible one is visible.
bool renderCacheOverlaps(const Rect& visible, const Rect& bounds) {
    return visible.maxX() >= bounds.minX() && bounds.maxX() >= visible.minX() &&
           visible.maxY() >= bounds.minY() && bounds.maxY() >= visible.minY();
}

} // namespace

RenderScenePreparation RenderSceneCache::prepare(const SceneSnapshot& snapshot,
                                                 const std::optional<Rect>& visibleRect,
                                                 const BoundLabelMap& labelOverrides) {
    RenderScenePreparation preparation;
    RenderPreparationStatistics& statistics = preparation.statistics;
    preparation.scene.elements.reserve(snapshot.elements.size());

    BoundLabelMap labels = BoundLabelIndex::make(snapshot.elements);
    for (const auto& [container, reference] : labelOverrides)
        labels.insert_or_assign(container, reference);

    std::size_t live = 0;
    for (const Element& element : snapshot.elements) {
        const ElementCommon& common = element.common();
        if (common.isDeleted) {
            ++statistics.tombstones;
            entries_.erase(common.id);
            continue;
        }
        ++live;
        const auto labelEntry = labels.find(common.id);
        const std::optional<BoundLabelReference> label =
            labelEntry != labels.end() ? std::optional(labelEntry->second) : std::nullopt;

        const RenderElementOutcome* outcome = nullptr;
        const auto cached = entries_.find(common.id);
        if (cached != entries_.end() && cached->second.version == common.version &&
            cached->second.versionNonce == common.versionNonce && cached->second.label == label) {
            ++statistics.hits;
            outcome = &cached->second.outcome;
        } else {
            ++statistics.misses;
            Entry entry{
                common.version, common.versionNonce, label,
                ElementRenderBuilder::build(element, label ? std::optional(label->frame) : std::nullopt)};
            if (cached != entries_.end()) {
                cached->second = std::move(entry);
                outcome = &cached->second.outcome;
            } else {
                outcome = &entries_.emplace(common.id, std::move(entry)).first->second.outcome;
            }
        }

        if (const RenderOmission* omission = outcome->asOmitted()) {
            preparation.scene.omissions.push_back(*omission);
            ++statistics.omissions;
        } else if (const RenderElement* rendered = outcome->asRendered()) {
            if (!visibleRect || !rendered->visualBounds ||
                renderCacheOverlaps(*visibleRect, *rendered->visualBounds)) {
                preparation.scene.elements.push_back(*rendered);
                ++statistics.visible;
            } else {
                ++statistics.culled;
            }
        }
    }

    // Only when something vanished (or an id repeats) does the table hold other ids than the live ones.
    if (entries_.size() != live) {
        std::unordered_set<ElementID> seen;
        seen.reserve(live);
        for (const Element& element : snapshot.elements)
            if (!element.common().isDeleted)
                seen.insert(element.common().id);
        std::erase_if(entries_, [&seen](const auto& entry) { return !seen.contains(entry.first); });
    }
    return preparation;
}

void RenderSceneCache::removeAll() {
    if (!entries_.empty())
        entries_.clear();
}

} // namespace vantiro
