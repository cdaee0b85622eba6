#include "DrawRendering/Cache/RenderSceneCache.hpp"

#include "DrawRendering/Build/ElementRenderBuilder.hpp"
#include "DrawRendering/Cache/UnbuiltElementBounds.hpp"

#include <algorithm>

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

// Marks a placed index as one of a put-off build rather than of an entry.
constexpr std::size_t renderCachePendingMark = std::size_t{1} << (sizeof(std::size_t) * 8 - 1);

} // namespace

RenderSceneCache::RenderSceneCache(RenderBuildParallelism parallelism) : parallelism_(parallelism) {}

RenderSceneCache::~RenderSceneCache() = default;

const BoundLabelMap& RenderSceneCache::labelIndex(const ElementList& elements) {
    if (!renderCacheLabelsUnchanged(labelSource_, elements)) {
        labelIndex_ = BoundLabelIndex::make(elements);
        ++labelGeneration_;
    }
    labelSource_ = elements;
    return labelIndex_;
}

RenderScenePreparation RenderSceneCache::prepare(const SceneSnapshot& snapshot,
                                                 const std::optional<Rect>& visibleRect,
                                                 const BoundLabelMap& labelOverrides) {
    // An override replaces its container's entry in the index. Built first: a new index advances the
    // generation the frame checks labels under.
    const BoundLabelMap& labels = labelIndex(snapshot.elements);
    // Without overrides, a label checked under this index generation still holds; 0: check every label.
    // A frame with many elements that have no entry yet puts its builds off and runs them together on
    // several threads; every other frame builds its few misses in place.
    FrameWalk walk{.preparation = {},
                   .visibleRect = visibleRect,
                   .checkedGeneration = labelOverrides.empty() ? labelGeneration_ : 0,
                   .putOff = snapshot.elements.size() >= entries_.size() + parallelism_.minimumElements &&
                             parallelism_.appliesTo(snapshot.elements.size())};
    walk.preparation.scene.elements.reserve(snapshot.elements.size());
    if (walk.putOff) {
        // Room for every new entry at once, rather than moving the large entries on each growth.
        entries_.reserve(snapshot.elements.size());
        positions_.reserve(snapshot.elements.size());
    }

    const auto labelOf = [&](const ElementID& id) -> std::optional<BoundLabelReference> {
        if (!labelOverrides.empty())
            if (const auto overridden = labelOverrides.find(id); overridden != labelOverrides.end())
                return overridden->second;
        if (labels.empty())
            return std::nullopt;
        const auto found = labels.find(id);
        return found != labels.end() ? std::optional(found->second) : std::nullopt;
    };

    pending_.clear();
    placed_.clear();
    for (const Element& element : snapshot.elements) {
        if (Entry* kept = keptInPlace(walk, element)) {
            placeEntry(walk, *kept, element);
            continue;
        }
        const ElementCommon& common = element.common();
        if (common.isDeleted) {
            ++walk.preparation.statistics.tombstones;
            if (!positions_.empty())
                if (const auto found = positions_.find(common.id); found != positions_.end()) {
                    walk.inOrder = false;
                    positions_.erase(found);
                }
            continue;
        }
        Entry& entry = refreshedEntry(walk, element, labelOf(common.id));
        entry.matched = element;
        entry.labelGeneration = walk.checkedGeneration;
        placeEntry(walk, entry, element);
    }
    if (walk.putOff)
        finishPutOffBuilds(walk);

    if (!walk.inOrder) {
        reorder(snapshot);
    } else if (walk.cursor != entries_.size()) {
        // The ids after the last matched one vanished from the snapshot.
        for (std::size_t index = walk.cursor; index < entries_.size(); ++index)
            positions_.erase(entries_[index].id);
        entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(walk.cursor), entries_.end());
    }
    return std::move(walk.preparation);
}

RenderSceneCache::Entry* RenderSceneCache::keptInPlace(FrameWalk& walk, const Element& element) {
    if (!walk.inOrder || walk.cursor >= entries_.size() || walk.checkedGeneration == 0)
        return nullptr;
    Entry& next = entries_[walk.cursor];
    if (next.labelGeneration != walk.checkedGeneration || !next.matched ||
        &next.matched->common() != &element.common())
        return nullptr;
    ++walk.cursor;
    ++walk.preparation.statistics.hits;
    return &next;
}

RenderSceneCache::Entry& RenderSceneCache::refreshedEntry(FrameWalk& walk, const Element& element,
                                                          const std::optional<BoundLabelReference>& label) {
    const ElementCommon& common = element.common();
    RenderPreparationStatistics& statistics = walk.preparation.statistics;
    Entry* entry = nullptr;
    if (walk.inOrder && walk.cursor < entries_.size() && entries_[walk.cursor].id == common.id) {
        entry = &entries_[walk.cursor++];
    } else if (const auto found = positions_.find(common.id); found != positions_.end()) {
        walk.inOrder = false;
        entry = &entries_[found->second];
    } else if (walk.cursor < entries_.size()) {
        walk.inOrder = false;
    }

    if (entry != nullptr && entry->version == common.version && entry->versionNonce == common.versionNonce &&
        entry->label == label) {
        ++statistics.hits;
        return *entry;
    }
    ++statistics.misses;
    const std::optional<Rect> labelFrame = label ? std::optional(label->frame) : std::nullopt;
    // Left unbuilt when surely out of view, unless an earlier place of a repeated id built it this frame.
    std::optional<Rect> unbuilt;
    if (walk.visibleRect && (entry == nullptr || !entry->pending))
        if (std::optional<Rect> reach = UnbuiltElementBounds::of(element, labelFrame);
            reach && !renderCacheOverlaps(*walk.visibleRect, *reach))
            unbuilt = reach;
    // A put-off build leaves an entry's outcome as it is until the build is stored: an earlier place of a
    // repeated id still shows the outcome it had.
    std::optional<RenderElementOutcome> built;
    if (!walk.putOff && !unbuilt)
        built = ElementRenderBuilder::build(element, labelFrame);
    if (entry != nullptr) {
        entry->version = common.version;
        entry->versionNonce = common.versionNonce;
        entry->label = label;
        entry->unbuilt = unbuilt;
        if (built)
            entry->outcome = std::make_unique<const RenderElementOutcome>(std::move(*built));
        else if (unbuilt)
            entry->outcome.reset();
    } else {
        // A new id: appended at the end it keeps the order when every entry before was matched.
        // A put-off build's entry holds no outcome until the build is stored.
        positions_.emplace(common.id, entries_.size());
        entry = &entries_.emplace_back(
            Entry{common.id, common.version, common.versionNonce, label,
                  built ? std::make_unique<const RenderElementOutcome>(std::move(*built)) : nullptr});
        entry->unbuilt = unbuilt;
        if (walk.inOrder)
            walk.cursor = entries_.size();
    }
    if (walk.putOff && !unbuilt) {
        entry->pending = pending_.size();
        pending_.push_back(
            PendingBuild{static_cast<std::size_t>(entry - entries_.data()), &element, labelFrame});
    }
    return *entry;
}

void RenderSceneCache::placeEntry(FrameWalk& walk, Entry& entry, const Element& element) {
    if (entry.unbuilt && !entry.pending) {
        if (walk.visibleRect && !renderCacheOverlaps(*walk.visibleRect, *entry.unbuilt)) {
            ++walk.preparation.statistics.culled;
            ++walk.preparation.statistics.unbuilt;
            return;
        }
        // Counted as reused when its stamps matched; it is built now.
        --walk.preparation.statistics.hits;
        ++walk.preparation.statistics.misses;
        const std::optional<Rect> labelFrame = entry.label ? std::optional(entry.label->frame) : std::nullopt;
        if (walk.putOff) {
            entry.pending = pending_.size();
            pending_.push_back(
                PendingBuild{static_cast<std::size_t>(&entry - entries_.data()), &element, labelFrame});
        } else {
            entry.outcome = std::make_unique<const RenderElementOutcome>(
                ElementRenderBuilder::build(element, labelFrame));
            entry.unbuilt.reset();
        }
    }
    if (walk.putOff) {
        // An entry built earlier in this frame (a repeated id) places that build, as in place.
        placed_.push_back(entry.pending ? *entry.pending | renderCachePendingMark
                                        : static_cast<std::size_t>(&entry - entries_.data()));
        return;
    }
    place(walk, entry.outcome.get());
}

void RenderSceneCache::place(FrameWalk& walk, const RenderElementOutcome* outcome) {
    RenderPreparationStatistics& statistics = walk.preparation.statistics;
    if (outcome == nullptr) {
        // Not reached: an entry without an outcome is either out of view or placed through its build.
        ++statistics.culled;
    } else if (const RenderOmission* omission = outcome->asOmitted()) {
        walk.preparation.scene.omissions.push_back(*omission);
        ++statistics.omissions;
    } else if (const RenderElement* rendered = outcome->asRendered()) {
        if (!walk.visibleRect || !rendered->visualBounds ||
            renderCacheOverlaps(*walk.visibleRect, *rendered->visualBounds)) {
            walk.preparation.scene.elements.push_back(*rendered);
            ++statistics.visible;
        } else {
            ++statistics.culled;
        }
    }
}

void RenderSceneCache::finishPutOffBuilds(FrameWalk& walk) {
    const auto buildOne = [this](std::size_t index) {
        PendingBuild& build = pending_[index];
        build.outcome.emplace(ElementRenderBuilder::build(*build.element, build.label));
    };
    if (parallelism_.appliesTo(pending_.size())) {
        ParallelRenderBuild::forEach(parallelism_.executor, pending_.size(), buildOne);
    } else {
        for (std::size_t index = 0; index < pending_.size(); ++index)
            buildOne(index);
    }
    for (const std::size_t index : placed_)
        place(walk, index & renderCachePendingMark ? &*pending_[index & ~renderCachePendingMark].outcome
                                                   : entries_[index].outcome.get());
    // In frame order, so that of builds of a repeated id the last one stays, as when built in place.
    for (PendingBuild& build : pending_) {
        Entry& entry = entries_[build.entry];
        entry.outcome = std::make_unique<const RenderElementOutcome>(std::move(*build.outcome));
        entry.pending.reset();
        entry.unbuilt.reset();
    }
    pending_.clear();
    placed_.clear();
}

void RenderSceneCache::reorder(const SceneSnapshot& snapshot) {
    // `positions_` holds exactly the ids that keep an entry: those built or reused by a live element and
    // not removed by a deleted one after it. Ids that no live element has are dropped here.
    std::vector<Entry> ordered;
    ordered.reserve(positions_.size());
    for (const Element& element : snapshot.elements) {
        const ElementCommon& common = element.common();
        if (common.isDeleted)
            continue;
        if (const auto found = positions_.find(common.id); found != positions_.end()) {
            ordered.push_back(std::move(entries_[found->second]));
            positions_.erase(found);
        }
    }
    positions_.clear();
    for (std::size_t index = 0; index < ordered.size(); ++index)
        positions_.emplace(ordered[index].id, index);
    entries_ = std::move(ordered);
}

void RenderSceneCache::removeAll() {
    if (!entries_.empty()) {
        entries_.clear();
        positions_.clear();
    }
    labelSource_ = ElementList();
    labelIndex_.clear();
}

} // namespace vantiro
