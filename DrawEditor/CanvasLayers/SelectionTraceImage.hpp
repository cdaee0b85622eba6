// The interaction layer's picture of a large selection's traces: stroked once into an image of their own
// and copied at the offset by which they all moved since, so that dragging or panning thousands of
// selected elements does not stroke thousands of outlines per frame. Like the draft layer's moving image
// it covers the traces within the view grown by a margin and lands on whole device pixels; a fractional
// offset is rounded only while a gesture preview shows (the frame after the gesture strokes the traces
// where they are). Main thread only.
#pragma once

#include "DrawEditor/Canvas/SelectionTrace.hpp"
#include "DrawEditor/CanvasLayers/MovingLayerImage.hpp"
#include "DrawEditor/Viewport/ViewportTransform.hpp"
#include "DrawGeometry/Rect.hpp"
#include "DrawRendering/Graphics/ImageSurface.hpp"

#include <cairo.h>

#include <cstddef>
#include <optional>
#include <vector>

namespace vantiro {

class SelectionTraceImage {
public:
    // Fewer traces are stroked directly.
    static constexpr std::size_t minimumTraces = 64;

    // Where the image shows `traces`: the same shapes in the same order, each moved by one view offset and
    // nothing else, within the margin, and on whole device pixels unless `rounds`. None when the image
    // must be drawn again.
    std::optional<MovingLayerImage::Offset> offsetFor(const std::vector<SelectionTrace>& traces,
                                                      double deviceScale, bool rounds) const;
    // Strokes the traces into a new image covering them within `view` grown by the margin; whether it
    // could.
    bool draw(const std::vector<SelectionTrace>& traces, const Rect& view, double deviceScale,
              Executor* executor = nullptr);
    void composite(cairo_t* context, MovingLayerImage::Offset offset, Executor* executor = nullptr) const;
    // The view points the image covers at `offset`; none when it shows nothing.
    std::optional<Rect> paintedArea(MovingLayerImage::Offset offset) const;

    int drawCount() const { return drawCount_; }
    void clear() { drawn_.reset(); }

private:
    struct Drawn {
        // Each shape is held by its trace.
        std::vector<SelectionTrace> traces;
        double deviceScale = 1;
        long x = 0, y = 0;
        std::optional<Graphics::ImageSurface> image;
        LayerImageTiles tiles;
    };

    std::optional<Drawn> drawn_;
    int drawCount_ = 0;
};

// The view points the traces' strokes reach, a little more; none when they have no points.
std::optional<Rect> selectionTracesArea(const std::vector<SelectionTrace>& traces);

} // namespace vantiro
