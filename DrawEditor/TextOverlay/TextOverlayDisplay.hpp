// The in-place text editor's view as its controller drives it, and the canvas that hosts it: the widget
// draws the controller's surface where the placement puts it and sends typing, input-method and clipboard
// edits back; the controller never touches widgets itself.
#pragma once

#include "DrawGeometry/AffineTransform2D.hpp"
#include "DrawGeometry/Point.hpp"

#include <memory>
#include <optional>

namespace vantiro {

class TextOverlayController;

// Where the overlay stands on the canvas: the box (scene units, its top-left corner the element's frame
// corner) and the transforms the canvas draws the element through: the element's own (its rotation) and
// the canvas's scene-to-view transform (the zoom), applied in that order.
struct TextOverlayPlacement {
    double width = 0;
    double height = 0;
    AffineTransform2D boxToScene;
    AffineTransform2D sceneToView;
    double zoom = 1;
    // The element's angle in degrees and the view point of its rotated top-left corner.
    double rotationDegrees = 0;
    Point originInView;

    bool operator==(const TextOverlayPlacement&) const = default;
};

class TextOverlayDisplay {
public:
    virtual ~TextOverlayDisplay() = default;

    // The surface changed: text, layout, style, selection or marked text.
    virtual void surfaceDidChange() = 0;
    virtual void place(const TextOverlayPlacement& placement) = 0;
    virtual void takeFocus() = 0;
    // The press that began the edit, at a view point of the canvas: the caret goes under it.
    virtual void replayPress(Point atView) = 0;
};

class TextOverlayHost {
public:
    virtual ~TextOverlayHost() = default;

    // The overlay's view, a child of the canvas, shown.
    virtual std::unique_ptr<TextOverlayDisplay> makeDisplay(TextOverlayController& controller) = 0;
    // The canvas's own keyboard focus.
    virtual bool overlayHostHasFocus() const = 0;
    virtual void focusOverlayHost() = 0;
};

} // namespace vantiro
