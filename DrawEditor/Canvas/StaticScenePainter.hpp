// The static layer's paint: the background, the dot grid and the committed elements that the view shows.
// The render cache prepares the frame (reusing unchanged elements and culling those outside the view);
// suppressed elements, which the draft layer or the text overlay shows instead, are dropped after
// preparation so that they keep their cache entries. The elements are drawn in horizontal bands on
// several threads when the frame is large; the picture and the report are those of a single band:
// pattern fills are limited over the whole clip, and every element is counted by one band only.
// A frame may also be drawn in parts around pixels kept from an earlier frame at the same zoom (a pan):
// the parts are drawn with the whole frame's picture, and the elements whose pixels depend on where the
// view stands (pattern fills laid over the visible part of their box) are drawn again wherever they show.
#pragma once

#include "DrawEditor/Canvas/SceneBands.hpp"
#include "DrawEditor/Viewport/ViewportTransform.hpp"
#include "DrawGeometry/Rect.hpp"
#include "DrawModel/Scene/SceneSnapshot.hpp"
#include "DrawModel/Values/ElementID.hpp"
#include "DrawRendering/Cache/RenderSceneCache.hpp"
#include "DrawRendering/Cache/RenderScenePreparation.hpp"
#include "DrawRendering/Labels/BoundLabelIndex.hpp"
#include "DrawRendering/Renderer/RenderReport.hpp"

#include <cairo.h>

#include <optional>
#include <span>
#include <unordered_set>

namespace vantiro {

// The outcome of one static paint.
struct StaticScenePaint {
    RenderScenePreparation preparation;
    RenderReport report;
    // Only parts were drawn, around kept pixels.
    bool drewParts = false;

    bool operator==(const StaticScenePaint&) const = default;
};

namespace StaticScenePainter {

struct Input {
    const SceneSnapshot& snapshot;
    const std::unordered_set<ElementID>& suppressedIDs;
    const BoundLabelMap& labelOverrides;
    bool isGridVisible = false;
    const ViewportTransform& transform;
    // The layer's bounds in view points: filled with the background.
    Rect bounds;
};

// Pixels the context keeps from a draw of the same scene at the same zoom: the parts to draw around them in
// view points (each widened to the banding's columns), and the scene rectangle that draw laid pattern fills
// over (`picture` of its bounds and transform).
struct KeptPixels {
    std::span<const Rect> parts;
    std::optional<Rect> picture;
};

// `banding` says how many threads draw the elements (SceneBands). With parts, each part reports the elements
// that can show in it; the whole layer is drawn instead when an element's pixels cannot be kept (no visual
// bounds, or beyond the device coordinates Cairo takes as they stand).
StaticScenePaint paint(const Input& input, RenderSceneCache& cache, cairo_t* context,
                       const SceneBands::Options& banding = {}, const KeptPixels* kept = nullptr);

// The scene rectangle a draw of `bounds` under `transform` lays pattern fills over, less one view point on
// every side; what a later draw takes as `keptPicture`.
std::optional<Rect> picture(const Rect& bounds, const ViewportTransform& transform);

} // namespace StaticScenePainter

} // namespace vantiro
