// Draws a render scene into a context in horizontal bands of its image surface, on several threads. Cairo
// spends tens of microseconds on each stroked shape, and disjoint row ranges of one image can be drawn at
// the same time through surfaces of their own over the same pixels, so a large frame scales with the
// cores. The result is the picture and the report of a single-threaded draw: every band lays pattern
// fills over the whole clip, and each element is counted by one band only.
#pragma once

#include "DrawGeometry/AffineTransform2D.hpp"
#include "DrawRendering/Renderer/RenderCanvasBackgroundPolicy.hpp"
#include "DrawRendering/Renderer/RenderReport.hpp"
#include "DrawRendering/Scene/RenderScene.hpp"

#include <cairo.h>

#include <cstddef>

namespace vantiro {

namespace SceneBands {

struct Options {
    // 0: one thread per core; 1: the calling thread alone.
    int threadCount = 0;
    // Smaller clips (in device pixels) and scenes with fewer elements are drawn on the calling thread.
    long minimumPixels = 512L * 512L;
    std::size_t minimumElements = 32;
    // Device rows per band at the least.
    int minimumBandRows = 32;
};

// `sceneToUser` maps scene coordinates into the context's user space. Bands are used only when the
// context draws into an ARGB32 or RGB24 image surface under a rectangular clip; anything else is drawn
// into the context as it stands, with the same rules.
RenderReport render(const RenderScene& scene, cairo_t* context, const AffineTransform2D& sceneToUser,
                    const RenderCanvasBackgroundPolicy& background, const Options& options = {});

} // namespace SceneBands

} // namespace vantiro
