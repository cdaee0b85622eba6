// Turns a scene snapshot into the render scene of one canvas frame, rebuilding only what changed: per
// element it keeps the outcome last built with the edit stamps and bound-label reference it was built
// from, and reuses it while they match. Rendered elements outside the visible rectangle are left out of
// the frame but stay cached, so scrolling never rebuilds them; an element whose cheap conservative bounds
// lie outside it is not built at all until it comes into view (most of a large document's first frame). The
// bound-label index of the last list is kept too and reused while no element that changed can be a label or
// hold one. Entries are kept in the last frame's element order, so a frame whose live ids come in the same
// order (every frame but those that insert, delete or reorder) checks each element against the entry at its
// place without hashing, and an element still holding the very common record last matched there without
// reading the record at all. A frame with many elements the cache does not hold yet (the first frame of a
// document) builds them on the threads of the canvas's executor; the prepared scene is the one a serial build
// gives. One per canvas, main thread only, no lock.
#pragma once

#include "DrawGeometry/Rect.hpp"
#include "DrawModel/Scene/SceneSnapshot.hpp"
#include "DrawRendering/Build/RenderBuildParallelism.hpp"
#include "DrawRendering/Cache/RenderScenePreparation.hpp"
#include "DrawRendering/Labels/BoundLabelIndex.hpp"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

namespace vantiro {

class RenderSceneCache {
public:
    explicit RenderSceneCache(RenderBuildParallelism parallelism = {});
    RenderSceneCache(const RenderSceneCache&) = delete;
    RenderSceneCache& operator=(const RenderSceneCache&) = delete;
    ~RenderSceneCache();

    // `visibleRect` in scene coordinates (absent: nothing is culled); `labelOverrides` replace the label
    // references of their containers, as while a label is being edited. Afterwards the cache holds one
    // entry per live element id of the snapshot.
    RenderScenePreparation prepare(const SceneSnapshot& snapshot, const std::optional<Rect>& visibleRect,
                                   const BoundLabelMap& labelOverrides = {});
    // Keeps the table's storage for the next frame.
    void removeAll();
    std::size_t entryCount() const { return entries_.size(); }
    // The threads the builds of a frame with many new elements share; absent: the calling thread alone.
    void setExecutor(Executor* executor) { parallelism_.executor = executor; }

private:
    struct Entry {
        ElementID id;
        std::int64_t version = 0;
        std::int64_t versionNonce = 0;
        std::optional<BoundLabelReference> label;
        // Held apart, so that the entries of elements never built (most of a large document's first
        // frame) stay small. Null only while unbuilt or while its first build is put off.
        std::unique_ptr<const RenderElementOutcome> outcome;
        // The element last matched, kept so that its common record stays alive: an element at this place
        // holding that very record needs no look at the record (a cache miss per element on a pan frame).
        std::optional<Element> matched = std::nullopt;
        // The label index generation the label was last checked under without overrides; 0 for none.
        std::uint64_t labelGeneration = 0;
        // Within a frame that puts its builds off: the put-off build that holds this entry's outcome.
        std::optional<std::size_t> pending = std::nullopt;
        // Set while the outcome is missing because the element lay outside the view when its stamps were
        // taken: the conservative bounds it was kept out by. Built when they meet the view.
        std::optional<Rect> unbuilt = std::nullopt;
    };

    // The bound-label index of `elements`, overrides not merged: the last one while it still holds.
    const BoundLabelMap& labelIndex(const ElementList& elements);

    // An element whose build a frame put off, to build it with the others on several threads.
    struct PendingBuild {
        std::size_t entry = 0;
        const Element* element = nullptr;
        std::optional<Rect> label;
        std::optional<RenderElementOutcome> outcome = std::nullopt;
    };

    // One frame's walk over its snapshot.
    struct FrameWalk {
        RenderScenePreparation preparation;
        const std::optional<Rect>& visibleRect;
        // While `inOrder` holds, the live elements so far matched entries_[0, cursor) one by one, and the
        // entries from `cursor` on are untouched. The first element that breaks this (an insertion before
        // the end, a deletion of a cached id, a reordering, a repeated id) switches to the hashed lookup
        // for the rest of the frame; those entries are put back in order afterwards.
        bool inOrder = true;
        std::size_t cursor = 0;
        std::uint64_t checkedGeneration = 0;
        bool putOff = false;
    };

    // The entry at the cursor when the element at its place still holds the very common record last
    // matched there (the entry keeps it alive, so no other record can have its address): same id, stamps
    // and liveness, and with the label index unchanged the same label, all without reading the record.
    Entry* keptInPlace(FrameWalk& walk, const Element& element);
    // The live element's entry, found in order or by its id, or made for a new id; its outcome is reused
    // while the stamps and label match, else built again (or, in a frame that puts its builds off, queued).
    Entry& refreshedEntry(FrameWalk& walk, const Element& element,
                          const std::optional<BoundLabelReference>& label);
    // Places the entry's outcome in the frame, or notes its place for after the put-off builds. An unbuilt
    // entry that has come into view is built first from `element`, the live element it was matched with.
    void placeEntry(FrameWalk& walk, Entry& entry, const Element& element);
    static void place(FrameWalk& walk, const RenderElementOutcome* outcome);

    // Builds the put-off elements, places every live element's outcome in snapshot order, and stores the
    // new outcomes in their entries.
    void finishPutOffBuilds(FrameWalk& walk);

    // Fits `snapshot` again after a frame that did not keep the order: one entry per live id, in the
    // order the ids first appear.
    void reorder(const SceneSnapshot& snapshot);

    // One per live id of the last frame, in the order the ids first appear; between frames `positions_`
    // maps each id to its entry's place.
    std::vector<Entry> entries_;
    // Advances whenever the bound-label index is built again.
    std::uint64_t labelGeneration_ = 1;
    std::unordered_map<ElementID, std::size_t> positions_;
    ElementList labelSource_;
    BoundLabelMap labelIndex_;

    RenderBuildParallelism parallelism_;
    // For a frame that puts its builds off: the builds, and per live element in snapshot order the entry
    // whose outcome it places, or (marked with `pendingMark`) the build it places. Kept between frames for
    // their storage.
    std::vector<PendingBuild> pending_;
    std::vector<std::size_t> placed_;
};

} // namespace vantiro
