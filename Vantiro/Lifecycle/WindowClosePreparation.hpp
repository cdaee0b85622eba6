// Whether a window's editor is ready for the window to close: ready, ready once a running text edit has
// just been made durable (the close is then asked again), or refused with the reason.
#pragma once

#include "Vantiro/Lifecycle/WindowLifecycleRefusalCategory.hpp"

#include <optional>

namespace vantiro {

struct WindowClosePreparation {
    enum class Kind { ready, readyAfterDurableTextEdit, refused };

    Kind kind = Kind::ready;
    // Only for refused.
    std::optional<WindowLifecycleRefusalCategory> category;

    static WindowClosePreparation ready() { return {Kind::ready, std::nullopt}; }
    static WindowClosePreparation readyAfterDurableTextEdit() {
        return {Kind::readyAfterDurableTextEdit, std::nullopt};
    }
    static WindowClosePreparation refused(WindowLifecycleRefusalCategory category) {
        return {Kind::refused, category};
    }

    bool operator==(const WindowClosePreparation&) const = default;
};

} // namespace vantiro
