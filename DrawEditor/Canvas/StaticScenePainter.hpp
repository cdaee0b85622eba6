// The static layer's paint: the background, the dot grid and the committed elements that the view shows.
// The render cache prepares the frame (reusing unchanged elements and culling those outside the view);
// suppressed elements, which the draft layer or the text overlay shows instead, are dropped after
// preparation so that they keep their cache entries. The elements are drawn in horizontal bands on
// several threads when the frame is large; the picture and the report are those of a single band:
// pattern fills are limited over the whole clip, and every element is counted by one band only.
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

#include <unordered_set>

namespace vantiro {

// The outcome of one static paint.
struct StaticScenePaint {
    RenderScenePreparation preparation;
    RenderReport report;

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

// `banding` says how many threads draw the elements (SceneBands).
StaticScenePaint paint(const Input& input, RenderSceneCache& cache, cairo_t* context,
                       const SceneBands::Options& banding = {});

} // namespace StaticScenePainter

} // namespace vantiro
