// How a window's editor came out of losing key status: nothing was running, something was cancelled, or a
// refusal (the window resigns all the same).
#pragma once

#include "Vantiro/Lifecycle/WindowLifecycleRefusalCategory.hpp"

#include <optional>

namespace vantiro {

struct WindowDeactivationOutcome {
    enum class Kind { refused, idle, cancelled };

    Kind kind = Kind::idle;
    // Only for refused.
    std::optional<WindowLifecycleRefusalCategory> category;

    static WindowDeactivationOutcome refused(WindowLifecycleRefusalCategory category) {
        return {Kind::refused, category};
    }
    static WindowDeactivationOutcome idle() { return {Kind::idle, std::nullopt}; }
    static WindowDeactivationOutcome cancelled() { return {Kind::cancelled, std::nullopt}; }

    bool operator==(const WindowDeactivationOutcome&) const = default;
};

} // namespace vantiro
