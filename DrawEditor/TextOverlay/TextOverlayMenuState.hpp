// The Edit menu while a text is edited in place: Undo and Redo step through the edit's own typing, and Cut,
// Copy, Paste and Select All act on its text; the drawing and its history are left alone until the edit ends.
#pragma once

#include <cstdint>
#include <string>

namespace vantiro {

enum class TextOverlayEditAction : std::uint8_t { undo, redo, cut, copy, paste, selectAll };

struct TextOverlayMenuState {
    std::string undoTitle;
    std::string redoTitle;
    bool canUndo = false;
    bool canRedo = false;
    // Cut and Copy need a selection; Paste and Select All are always offered during an edit.
    bool canCut = false;
    bool canCopy = false;

    bool operator==(const TextOverlayMenuState&) const = default;
};

} // namespace vantiro
