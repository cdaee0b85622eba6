// The live elements of a selection as the canvas shows them this moment: the committed elements with the
// running gesture's preview states in their place, and elements only the preview holds after them. The
// handle layouts, the painters and the rotation all start from these.
#pragma once

#include "DrawModel/EditorStore/Gestures/GesturePreview.hpp"
#include "DrawModel/Element/Element.hpp"
#include "DrawModel/Scene/SceneSnapshot.hpp"

#include <cstddef>
#include <functional>
#include <optional>
#include <unordered_set>
#include <vector>

namespace vantiro {

namespace SelectedElementStates {
// In the order of the selection outlines; a preview state wins over the committed element.
std::vector<Element> of(const SceneSnapshot& snapshot, const std::unordered_set<ElementID>& selection,
                        const std::optional<GesturePreview>& preview);
// Where a committed identifier stands in the snapshot's element list; none for one the snapshot lacks.
using CommittedPosition = std::function<std::optional<std::size_t>(const ElementID&)>;
// The same, finding the selected committed elements through the lookup: work in the size of the selection
// and the preview, not the scene's.
std::vector<Element> of(const SceneSnapshot& snapshot, const std::unordered_set<ElementID>& selection,
                        const std::optional<GesturePreview>& preview,
                        const CommittedPosition& committedPosition);
// The live element when exactly one identifier is selected and it is live.
std::optional<Element> single(const SceneSnapshot& snapshot, const std::unordered_set<ElementID>& selection,
                              const std::optional<GesturePreview>& preview);
} // namespace SelectedElementStates

} // namespace vantiro
