#include "DrawRendering/Cache/RenderSceneCache.hpp"

#include "DrawRendering/Build/ElementRenderBuilder.hpp"

#include <algorithm>
#include <unordered_set>

namespace vantiro {

namespace {

// Edges count: a rectangle that only touches the visible one is visible.
bool renderCacheOverlaps(const Rect& visible, const Rect& bounds) {
    return visible.maxX() >= bounds.minX() && bounds.maxX() >= visible.minX() &&
           visible.maxY() >= bounds.minY() && bounds.maxY() >= visible.minY();
}

// A text (it may be a label) or an element with a "text" back-reference (it may hold one). Any other
// element can change without changing which label belongs to which container.
bool renderCacheMayLinkLabels(const Element& element) {
    if (element.kind().asText() != nullptr)
        return true;
    const auto& bound = element.common().relationships.boundElements;
    return bound && std::ranges::any_of(*bound, BoundTextLink::isTextEntry);
}

// The label index of `before` holds for `after` when every place keeps its element, or at least its id
// with neither the old nor the new element able to take part in a label link.
bool renderCacheLabelsUnchanged(const ElementList& before, const ElementList& after) {
    if (before.size() != after.size())
        return false;
    auto previous = before.begin();
    for (const Element& element : after) {
        const Element& old = *previous++;
        if (element.sharesStorage(old))
            continue;
        if (!(element.id() == old.id()) || renderCacheMayLinkLabels(element) || renderCacheMayLinkLabels(old))
            return false;
    }
    return true;
}

} // namespace

const BoundLabelMap& RenderSceneCache::labelIndex(const ElementList& elements) {
    if (!renderCacheLabelsUnchanged(labelSource_, elements))
        labelIndex_ = BoundLabelIndex::make(elements);
    labelSource_ = elements;
    return labelIndex_;
}

RenderScenePreparation RenderSceneCache::prepare(const SceneSnapshot& snapshot,
                                                 const std::optional<Rect>& visibleRect,
                                                 const BoundLabelMap& labelOverrides) {
    RenderScenePreparation preparation;
    RenderPreparationStatistics& statistics = preparation.statistics;
    preparation.scene.elements.reserve(snapshot.elements.size());

    // An override replaces its container's entry in the index.
    const BoundLabelMap& labels = labelIndex(snapshot.elements);
    const auto labelOf = [&](const ElementID& id) -> std::optional<BoundLabelReference> {
        if (!labelOverrides.empty())
            if (const auto overridden = labelOverrides.find(id); overridden != labelOverrides.end())
                return overridden->second;
        if (labels.empty())
            return std::nullopt;
        const auto found = labels.find(id);
        return found != labels.end() ? std::optional(found->second) : std::nullopt;
    };

    std::size_t live = 0;
    for (const Element& element : snapshot.elements) {
        const ElementCommon& common = element.common();
        if (common.isDeleted) {
            ++statistics.tombstones;
            entries_.erase(common.id);
            continue;
        }
        ++live;
        const std::optional<BoundLabelReference> label = labelOf(common.id);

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
    labelSource_ = ElementList();
    labelIndex_.clear();
}

} // namespace vantiro
