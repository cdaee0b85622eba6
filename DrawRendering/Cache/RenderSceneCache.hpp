// Turns a scene snapshot into the render scene of one canvas frame, rebuilding only what changed: per
// element it keeps the outcome last built with the edit stamps and bound-label reference it was built
// from, and reuses it while they match. Rendered elements outside the visible rectangle are left out of
// the frame but stay cached, so scrolling never rebuilds. The bound-label index of the last list is kept
// too and reused while no element that changed can be a label or hold one. One per canvas, main thread
// only, no lock.
#pragma once

#include "DrawGeometry/Rect.hpp"
#include "DrawModel/Scene/SceneSnapshot.hpp"
#include "DrawRendering/Cache/RenderScenePreparation.hpp"
#include "DrawRendering/Labels/BoundLabelIndex.hpp"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <unordered_map>

namespace vantiro {

class RenderSceneCache {
public:
    RenderSceneCache() = default;
    RenderSceneCache(const RenderSceneCache&) = delete;
    RenderSceneCache& operator=(const RenderSceneCache&) = delete;

    // `visibleRect` in scene coordinates (absent: nothing is culled); `labelOverrides` replace the label
    // references of their containers, as while a label is being edited. Afterwards the cache holds one
    // entry per live element id of the snapshot.
    RenderScenePreparation prepare(const SceneSnapshot& snapshot, const std::optional<Rect>& visibleRect,
                                   const BoundLabelMap& labelOverrides = {});
    // Keeps the table's storage for the next frame.
    void removeAll();
    std::size_t entryCount() const { return entries_.size(); }

private:
    struct Entry {
        std::int64_t version = 0;
        std::int64_t versionNonce = 0;
        std::optional<BoundLabelReference> label;
        RenderElementOutcome outcome;
    };

    // The bound-label index of `elements`, overrides not merged: the last one while it still holds.
    const BoundLabelMap& labelIndex(const ElementList& elements);

    std::unordered_map<ElementID, Entry> entries_;
    ElementList labelSource_;
    BoundLabelMap labelIndex_;
};

} // namespace vantiro
