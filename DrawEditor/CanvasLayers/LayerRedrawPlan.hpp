// Which pixels of a layer's image the canvas clears and draws again when the layer needs display: a draft
// or interaction layer that can tell where it paints is redrawn only over its old and new painted areas; a
// layer with nothing to show keeps its cleared image and is left out of the composition; the static layer,
// a new image, a new device ratio or an unknown area redraw the whole image. The widget keeps one
// `LayerImageRecord` per image and carries the plan out. Sizes and areas are in device pixels.
#pragma once

#include "DrawEditor/CanvasLayers/CanvasLayerView.hpp"

#include <QRect>
#include <QSize>

#include <optional>

namespace vantiro {

// What the canvas knows of a layer's image between frames.
struct LayerImageRecord {
    // Known to be wholly transparent.
    bool isBlank = false;
    // The pixels outside which the image is known transparent; absent: anywhere.
    std::optional<QRect> paintedPixels;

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

} // namespace LayerRedraw

} // namespace vantiro
