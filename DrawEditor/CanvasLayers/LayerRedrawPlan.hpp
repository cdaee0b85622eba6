// Which pixels of a layer's image the canvas clears and draws again when the layer needs display: a draft
// or interaction layer that can tell where it paints is redrawn only over its old and new painted areas; a
// layer with nothing to show keeps its cleared image and is left out of the composition; the static layer,
// a new image, a new device ratio or an unknown area redraw the whole image, except that the static layer,
// when only the view moved by whole device pixels, has its kept pixels moved and draws only what the move
// uncovered. The widget keeps one `LayerImageRecord` per image and carries the plan out. Sizes and areas
// are in device pixels.
#pragma once

#include "DrawEditor/CanvasLayers/CanvasLayerView.hpp"

#include <QPoint>
#include <QRect>
#include <QSize>

#include <cstddef>
#include <optional>
#include <vector>

namespace vantiro {

// What the canvas knows of a layer's image between frames.
struct LayerImageRecord {
    // Known to be wholly transparent.
    bool isBlank = false;
    // The pixels outside which the image is known transparent; absent: anywhere.
    std::optional<QRect> paintedPixels;
    // The image holds the layer's last draw whole, which a layer that keeps pixels can move.
    bool holdsLastDraw = false;

    friend bool operator==(const LayerImageRecord&, const LayerImageRecord&) = default;
};

// The frame a layer is drawn for.
struct LayerRedrawFrame {
    QSize pixelSize;
    // Device pixels per view point.
    double scale = 1.0;
    // The view's size in view points.
    double width = 0.0;
    double height = 0.0;
    // The image was allocated for this frame (its pixels hold nothing known).
    bool isNewImage = false;
    // The image's size or device ratio changed for this frame.
    bool isRefit = false;
};

struct LayerRedrawPlan {
    // The pixels redrawn, which are also the pixels that changed.
    QRect area;
    // The draw is clipped to `area`; otherwise it covers the whole image.
    bool isRegional = false;
    // `area` is cleared to transparent before the draw.
    bool clearsArea = false;
    // The layer paints into the image; otherwise the pass is only counted.
    bool paints = false;
    // The image's pixels move by this much before the draw, which draws only `parts` (the pixels the move
    // uncovered, and at a sideways move a pixel column at each side, where the layer's columns were cut by
    // the view's edges); absent: nothing is kept. A move of nothing draws nothing.
    std::optional<QPoint> shift;
    std::vector<QRect> parts;
    // The record after the draw.
    LayerImageRecord next;
};

namespace LayerRedraw {

// The device pixels the painted area touches at `scale`, two more on every side for antialiasing and
// rounding, clipped to the image: empty for nothing, absent when not known.
std::optional<QRect> paintedPixels(const LayerPaintedArea& area, double scale, QSize pixelSize);

// The device pixels a layer's display request repaints in the view: its old and new painted areas when
// its image still fits the frame (`imageFits`) and both are known; absent: the whole view. The static layer
// always repaints the whole view.
std::optional<QRect> repaintedPixels(CanvasLayerView& layer, const LayerImageRecord& record, bool imageFits,
                                     double scale, QSize pixelSize);

// Decides the layer's redraw from what its image held (`record`) and what it paints now.
LayerRedrawPlan plan(CanvasLayerView& layer, const LayerImageRecord& record, const LayerRedrawFrame& frame);

// Moves the pixels of a 32-bit image by `shift` in place; what moves out is lost, what it uncovers keeps
// its old pixels until it is drawn.
void movePixels(unsigned char* bits, std::ptrdiff_t bytesPerLine, int width, int height, QPoint shift);

} // namespace LayerRedraw

} // namespace vantiro
