// The scene as a live gesture's preview shows it, for the overlays that follow the preview on every pointer
// event (the selected arrow's handles and binding stub): the committed scene's linkage index with the
// preview's states laid over it. Nothing of the scene is copied, an element is found by its identifier at
// a cost that does not grow with the scene, and nothing is built before the first question.
#pragma once

#include "DrawModel/EditorStore/Gestures/GesturePreview.hpp"
#include "DrawModel/Relationships/SceneLinkage.hpp"
#include "DrawModel/Scene/SceneSnapshot.hpp"

#include <functional>
#include <memory>
#include <optional>

namespace vantiro {

class PreviewLinkage {
public:
    // `committed` gives the committed scene's index when first asked (the store's, built once per
    // committed scene); the preview must outlive this view.
    PreviewLinkage(std::function<const SceneLinkage&()> committed,
                   const std::optional<GesturePreview>& preview)
        : committed_(std::move(committed)), preview_(preview) {}

    // Over a snapshot, for a caller that holds no store: the snapshot's index is built on the first
    // question.
    static PreviewLinkage over(const SceneSnapshot& snapshot, const std::optional<GesturePreview>& preview);

    // The live scene: a state replaces the committed element it names, a later state of an identifier
    // winning; a state the committed scene lacks is found too.
    const SceneLinkage& linkage() const;

private:
    std::function<const SceneLinkage&()> committed_;
    const std::optional<GesturePreview>& preview_;
    mutable std::optional<SceneLinkage> live_;
};

} // namespace vantiro
