#include "DrawRendering/Cache/RenderSceneCache.hpp"

#include "DrawRendering/Build/ElementRenderBuilder.hpp"
#include "Platform/Concurrency/WorkerThreads.hpp"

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

RenderSceneCache::RenderSceneCache(RenderBuildParallelism parallelism) : parallelism_(parallelism) {
    parallelism_.workers = nullptr;
}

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

    // While `inOrder` holds, the live elements so far matched entries_[0, cursor) one by one, and the
    // entries from `cursor` on are untouched. The first element that breaks this (an insertion before
    // the end, a deletion of a cached id, a reordering, a repeated id) switches to the hashed lookup for
    // the rest of the frame; those entries are put back in order afterwards.
    bool inOrder = true;
    std::size_t cursor = 0;
    // Without overrides, a label checked under this index generation still holds; 0: check every label.
    const std::uint64_t checkedGeneration = labelOverrides.empty() ? labelGeneration_ : 0;
    // A frame with many elements that have no entry yet puts its builds off and runs them together on
    // several threads; every other frame builds its few misses in place.
    const bool putOff = snapshot.elements.size() >= entries_.size() + parallelism_.minimumElements &&
                        parallelism_.appliesTo(snapshot.elements.size());
    pending_.clear();
    placed_.clear();
    // Places an outcome in the frame.
    const auto place = [&](const RenderElementOutcome& outcome) {
        if (const RenderOmission* omission = outcome.asOmitted()) {
            preparation.scene.omissions.push_back(*omission);
            ++statistics.omissions;
        } else if (const RenderElement* rendered = outcome.asRendered()) {
            if (!visibleRect || !rendered->visualBounds ||
                renderCacheOverlaps(*visibleRect, *rendered->visualBounds)) {
                preparation.scene.elements.push_back(*rendered);
                ++statistics.visible;
            } else {
                ++statistics.culled;
            }
        }
    };
    for (const Element& element : snapshot.elements) {
        const RenderElementOutcome* outcome = nullptr;
        // The element at its place still holds the very common record last matched there (the entry
        // keeps it alive, so no other record can have its address): same id, stamps and liveness, and
        // with the label index unchanged the same label, all without reading the record.
        if (inOrder && cursor < entries_.size() && checkedGeneration != 0) {
            Entry& next = entries_[cursor];
            if (next.labelGeneration == checkedGeneration && next.matched &&
                &next.matched->common() == &element.common()) {
                ++cursor;
                ++statistics.hits;
                outcome = &next.outcome;
                if (putOff) {
                    placed_.push_back(next.pending ? *next.pending | renderCachePendingMark : cursor - 1);
                    continue;
                }
            }
        }
        if (outcome == nullptr) {
            const ElementCommon& common = element.common();
            if (common.isDeleted) {
                ++statistics.tombstones;
                if (!positions_.empty())
                    if (const auto found = positions_.find(common.id); found != positions_.end()) {
                        inOrder = false;
                        positions_.erase(found);
                    }
                continue;
            }
            const std::optional<BoundLabelReference> label = labelOf(common.id);

            Entry* entry = nullptr;
            if (inOrder && cursor < entries_.size() && entries_[cursor].id == common.id) {
                entry = &entries_[cursor++];
            } else if (const auto found = positions_.find(common.id); found != positions_.end()) {
                inOrder = false;
                entry = &entries_[found->second];
            } else if (cursor < entries_.size()) {
                inOrder = false;
            }

            const std::optional<Rect> labelFrame = label ? std::optional(label->frame) : std::nullopt;
            if (entry != nullptr && entry->version == common.version &&
                entry->versionNonce == common.versionNonce && entry->label == label) {
                ++statistics.hits;
                outcome = &entry->outcome;
            } else {
                ++statistics.misses;
                // A put-off build leaves an entry's outcome as it is until the build is stored: an
                // earlier place of a repeated id still shows the outcome it had.
                std::optional<RenderElementOutcome> built;
                if (!putOff)
                    built = ElementRenderBuilder::build(element, labelFrame);
                if (entry != nullptr) {
                    entry->version = common.version;
                    entry->versionNonce = common.versionNonce;
                    entry->label = label;
                    if (built)
                        entry->outcome = std::move(*built);
                } else {
                    // A new id: appended at the end it keeps the order when every entry before was matched.
                    // A put-off build's entry holds a stand-in until the build is stored.
                    positions_.emplace(common.id, entries_.size());
                    entry = &entries_.emplace_back(
                        Entry{common.id, common.version, common.versionNonce, label,
                              built ? std::move(*built)
                                    : RenderElementOutcome(RenderOmission{
                                          common.id, RenderOmission::Reason::derivedGeometryFailed()})});
                    if (inOrder)
                        cursor = entries_.size();
                }
                if (putOff) {
                    entry->pending = pending_.size();
                    pending_.push_back(PendingBuild{static_cast<std::size_t>(entry - entries_.data()),
                                                    &element, labelFrame});
                }
                outcome = &entry->outcome;
            }
            entry->matched = element;
            entry->labelGeneration = checkedGeneration;
            if (putOff) {
                // An entry built earlier in this frame (a repeated id) places that build, as in place.
                placed_.push_back(entry->pending ? *entry->pending | renderCachePendingMark
                                                 : static_cast<std::size_t>(entry - entries_.data()));
                continue;
            }
        }
        place(*outcome);
    }
    if (putOff)
        finishPutOffBuilds(place);

    if (!inOrder) {
        reorder(snapshot);
    } else if (cursor != entries_.size()) {
        // The ids after the last matched one vanished from the snapshot.
        for (std::size_t index = cursor; index < entries_.size(); ++index)
            positions_.erase(entries_[index].id);
        entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(cursor), entries_.end());
    }
    return preparation;
}

void RenderSceneCache::finishPutOffBuilds(const std::function<void(const RenderElementOutcome&)>& place) {
    const auto buildOne = [this](std::size_t index) {
        PendingBuild& build = pending_[index];
        build.outcome.emplace(ElementRenderBuilder::build(*build.element, build.label));
    };
    if (parallelism_.appliesTo(pending_.size())) {
        if (!workers_)
            workers_ = std::make_unique<WorkerThreads>(parallelism_.threads());
        ParallelRenderBuild::forEach(*workers_, pending_.size(), buildOne);
    } else {
        for (std::size_t index = 0; index < pending_.size(); ++index)
            buildOne(index);
    }
    for (const std::size_t index : placed_)
        place(index & renderCachePendingMark ? *pending_[index & ~renderCachePendingMark].outcome
                                             : entries_[index].outcome);
    // In frame order, so that of builds of a repeated id the last one stays, as when built in place.
    for (PendingBuild& build : pending_) {
        Entry& entry = entries_[build.entry];
        entry.outcome = std::move(*build.outcome);
        entry.pending.reset();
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
