// What kept a window from deactivating cleanly or from closing: the inspector's opacity drag, a canvas
// gesture, or a text edit that could not be laid out or committed. Logged by its text, never shown.
#pragma once

#include "DrawEditor/Lifecycle/EditorCanvasLifecycle.hpp"

#include <string_view>

namespace vantiro {

enum class WindowLifecycleRefusalCategory {
    opacityInteraction,
    continuousInteraction,
    textDerivation,
    textTransaction
};

namespace WindowLifecycleRefusalCategories {

std::string_view logText(WindowLifecycleRefusalCategory category);
WindowLifecycleRefusalCategory from(EditorCanvasLifecycleFailure failure);

} // namespace WindowLifecycleRefusalCategories

} // namespace vantiro
