// The cursors the canvas shows: the arrow, the open and closed hands of panning, the rotation cursor over
// and while dragging the rotation handle, and a resize cursor by the compass direction a box handle faces
// on screen. The widget turns each into a QCursor.
#pragma once

#include "DrawEditor/Handles/SemanticResizeDirection.hpp"

namespace vantiro {

struct CanvasCursor {
    enum class Kind { arrow, openHand, closedHand, rotation, resize };

    Kind kind = Kind::arrow;
    // Resize cursors only.
    SemanticResizeDirection direction = SemanticResizeDirection::east;

    static CanvasCursor arrow() { return {}; }
    static CanvasCursor openHand() { return {Kind::openHand}; }
    static CanvasCursor closedHand() { return {Kind::closedHand}; }
    static CanvasCursor rotation() { return {Kind::rotation}; }
    static CanvasCursor resize(SemanticResizeDirection direction) { return {Kind::resize, direction}; }

    friend bool operator==(const CanvasCursor& a, const CanvasCursor& b) {
        return a.kind == b.kind && (a.kind != Kind::resize || a.direction == b.direction);
    }
};

} // namespace vantiro
