/*
 * Gives refusal categories their log words and sorts the canvas editor's lifecycle failures into
 * those categories, each through a switch that falls back to continuous interaction.
 */
#include "Vantiro/Lifecycle/WindowLifecycleRefusalCategory.hpp"

namespace vantiro {

namespace WindowLifecycleRefusalCategories {

std::string_view logText(WindowLifecycleRefusalCategory category) {
    switch (category) {
    case WindowLifecycleRefusalCategory::opacityInteraction:
        return "opacity-interaction";
    case WindowLifecycleRefusalCategory::continuousInteraction:
        return "continuous-interaction";
    case WindowLifecycleRefusalCategory::textDerivation:
        return "text-derivation";
    case WindowLifecycleRefusalCategory::textTransaction:
        return "text-transaction";
    }
    // Reached only by a value outside the four enumerators, so that the function still returns a
    // text.
    return "continuous-interaction";
}

// None of the cases yields opacityInteraction, so that category has to be set directly by whoever
// refuses for it.
WindowLifecycleRefusalCategory from(EditorCanvasLifecycleFailure failure) {
    switch (failure) {
    case EditorCanvasLifecycleFailure::continuousInteraction:
        return WindowLifecycleRefusalCategory::continuousInteraction;
    case EditorCanvasLifecycleFailure::textDerivation:
        return WindowLifecycleRefusalCategory::textDerivation;
    case EditorCanvasLifecycleFailure::textTransaction:
        return WindowLifecycleRefusalCategory::textTransaction;
    }
    return WindowLifecycleRefusalCategory::continuousInteraction;
}

} // namespace WindowLifecycleRefusalCategories

} // namespace vantiro
