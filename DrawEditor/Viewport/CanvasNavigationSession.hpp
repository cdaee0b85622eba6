// The canvas's hand-panning state machine: whether space is held, whether a pan drag runs, and which
// cursor that calls for. A drag moves the viewport so that the scene follows the pointer, always computed
// from the drag's starting viewport (no drift over many events); cancelling restores that viewport.
// idle (arrow) -> space down -> armed (open hand) -> press -> panning (closed hand) -> mouse up -> armed or
// idle by the space key; escape also restores the baseline; reset returns to idle from anywhere. The hand
// tool chosen as a tool arms the session as space does, for as long as it stays chosen.
#pragma once

#include "DrawEditor/Viewport/CanvasViewportState.hpp"
#include "DrawGeometry/Point.hpp"

#include <functional>
#include <memory>
#include <optional>

namespace vantiro {

class CanvasNavigationSession {
public:
    enum class Cursor { arrow, openHand, closedHand };

    explicit CanvasNavigationSession(std::shared_ptr<CanvasViewportState> viewportState)
        : viewportState_(std::move(viewportState)) {}

    Cursor cursor() const { return cursor_; }
    bool isDragging() const { return drag_.has_value(); }
    bool isSpaceHeld() const { return spaceHeld_; }
    bool isHandToolChosen() const { return handToolChosen_; }
    // Space held or the hand tool chosen: a press pans.
    bool isArmed() const { return spaceHeld_ || handToolChosen_; }
    // Called synchronously inside the operation that changed the cursor, only on a change.
    void setOnCursorChange(std::function<void(Cursor)> onCursorChange) {
        onCursorChange_ = std::move(onCursorChange);
    }

    // Key repeats change nothing.
    void spaceKeyDown();
    // A running drag goes on until mouse up.
    void spaceKeyUp();
    // Follows the active tool; a running drag goes on until mouse up.
    void setHandToolChosen(bool chosen);
    // Only while armed and no drag runs.
    bool beginDrag(Point atView);
    void drag(Point toView);
    // Keeps the panned viewport; false without a drag.
    bool endDrag();
    // Restores the viewport of the drag's start.
    void cancelDrag();
    // Space released, no drag; the viewport stays where it is. The chosen tool stays.
    void reset();

private:
    struct Drag {
        Viewport baseline;
        Point startViewPoint;
    };

    void updateCursor();

    Cursor cursor_ = Cursor::arrow;
    std::function<void(Cursor)> onCursorChange_;
    std::shared_ptr<CanvasViewportState> viewportState_;
    bool spaceHeld_ = false;
    bool handToolChosen_ = false;
    std::optional<Drag> drag_;
};

} // namespace vantiro
