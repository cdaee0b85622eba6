// What every transform of the select tool needs and cannot derive from the scene: the sink through which
// its gesture reaches the store, the element providers for version bumps and copies, and the text layout
// that re-lays labels out. A selection gesture without it selects but transforms nothing. Also the
// lookups the transform builders share.
#pragma once

#include "DrawEditor/BoundText/TextLayoutProducing.hpp"
#include "DrawEditor/Gestures/GestureLifecycleSink.hpp"
#include "DrawEditor/Selection/SelectionHandles.hpp"
#include "DrawModel/Scene/ElementState.hpp"
#include "DrawModel/Scene/SceneSnapshot.hpp"
#include "DrawModel/Values/ElementProviders.hpp"

#include <memory>
#include <optional>
#include <vector>

namespace vantiro {

struct SelectionTransformSupport {
    std::shared_ptr<GestureLifecycleSink> sink;
    ElementProviders providers;
    // The layout engine over the process-wide font catalog unless a test gives another.
    std::shared_ptr<const TextLayoutProducing> engine = TextLayoutEngineProducer::shared();

    // The editable elements of a handle target in the snapshot, only when there are at least two and
    // every one was found.
    static std::optional<std::vector<ElementState>> groupBaselines(const SelectionHandleTarget& target,
                                                                   const SceneSnapshot& snapshot);
    // The container's live label with its position.
    static std::optional<ElementState> boundLabelState(const Element& container,
                                                       const SceneSnapshot& snapshot);
};

} // namespace vantiro
