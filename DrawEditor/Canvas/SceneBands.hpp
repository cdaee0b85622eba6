// Draws a render scene into a context in horizontal bands of its image surface, on an executor. Cairo
// spends tens of microseconds on each stroked shape, and disjoint row ranges of one image can be drawn at
// the same time through surfaces of their own over the same pixels, so a large frame scales with the
// cores. The bands depend on the frame alone, so that any executor, or none, paints the same pixels;
// every band lays pattern fills over the whole clip, and each element is counted by one band only,
// so the report is that of an unbanded draw. Against an unbanded draw, Cairo's antialiasing of a shape
// cut by a band edge may differ by one step in a few pixels beside the edge.
// Bands may also be cut into columns at fixed places on the surface (a lattice): Cairo's antialiasing of
// a shape depends on where the drawn area cuts its outline on the left and right, so two draws cut at the
// same lattice give the same pixels in every column they share, whatever else each drew.
#pragma once

#include "DrawGeometry/AffineTransform2D.hpp"
#include "DrawGeometry/Rect.hpp"
#include "DrawRendering/Renderer/RenderCanvasBackgroundPolicy.hpp"
#include "DrawRendering/Renderer/RenderReport.hpp"
#include "DrawRendering/Scene/RenderScene.hpp"
#include "Platform/Concurrency/Executor.hpp"

#include <cairo.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>

namespace vantiro {

namespace SceneBands {

struct Options {
    // Where the bands are drawn; without one they are drawn one after the other on the calling thread.
    Executor* executor = nullptr;
    // Smaller clips (in device pixels), and scenes with fewer elements and no underlay, are drawn on the
    // calling thread.
    long minimumPixels = 512L * 512L;
    std::size_t minimumElements = 32;
    // Device rows per band at the least, and the most bands a frame is cut into.
    int minimumBandRows = 64;
    int maximumBands = 16;
    // Drawn before the scene into each band's context, or into the whole context when it is not cut into
    // bands: what lies under the scene (the layer's background and grid) then fills in parallel too.
    std::function<void(cairo_t*)> underlay;
    // Columns cut at every multiple of `columnWidth` device pixels from the surface's pixel column
    // `columnOrigin`, whatever part of the surface is drawn; 0: no columns. A frame cut into columns is cut
    // into bands too, however small it is.
    int columnWidth = 0;
    std::int64_t columnOrigin = 0;
    // The whole picture in user space when the clip holds only part of it: pattern fills are laid over it.
    // Absent: the clip's box.
    std::optional<Rect> picture;
};

// `sceneToUser` maps scene coordinates into the context's user space. Bands are used only when the
// context draws into an ARGB32 or RGB24 image surface under a rectangular clip; anything else is drawn
// into the context as it stands, with the same rules.
RenderReport render(const RenderScene& scene, cairo_t* context, const AffineTransform2D& sceneToUser,
                    const RenderCanvasBackgroundPolicy& background, const Options& options = {});

} // namespace SceneBands

} // namespace vantiro
