// Why an in-place text edit ends. Every reason carries the edit's finish intent out, Escape included; the
// reason only decides what a failure does: a finish for the canvas going away never leaves the edit open.
#pragma once

#include <cstdint>

namespace vantiro {

enum class TextEditFinishReason : std::uint8_t {
    // Ctrl+Return or Ctrl+Enter in the overlay.
    commandReturn,
    escape,
    // A press on the canvas outside the overlay.
    clickAway,
    // The overlay lost the keyboard focus, or a press landed in the window outside the canvas.
    focusTransfer,
    windowClose,
    // The canvas goes away.
    teardown,
};

} // namespace vantiro
