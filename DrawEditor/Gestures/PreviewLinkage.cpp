/*
 * Builds the live linkage lazily and keeps it.
 */
#include "DrawEditor/Gestures/PreviewLinkage.hpp"

namespace vantiro {

PreviewLinkage PreviewLinkage::over(const SceneSnapshot& snapshot,
                                    const std::optional<GesturePreview>& preview) {
    // Shared so that copies of the function keep one index alive.
    auto index = std::make_shared<std::optional<SceneLinkage>>();
    // The snapshot is captured by reference, so it must outlive this view and its copies.
    return PreviewLinkage(
        [index, &snapshot]() -> const SceneLinkage& {
            if (!*index)
                index->emplace(snapshot);
            return **index;
        },
        preview);
}

const SceneLinkage& PreviewLinkage::linkage() const {
    // The first call fixes the answer: preview states that change afterwards need a new
    // PreviewLinkage.
    if (!live_) {
        const SceneLinkage& committed = committed_();
        live_ = preview_ && !preview_->states.empty() ? committed.overlaying(preview_->states) : committed;
    }
    return *live_;
}

} // namespace vantiro
