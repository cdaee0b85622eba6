// Draws the store's live gesture preview through the same builder and renderer as the committed scene,
// so that a preview looks exactly like its result. The static layer hides the committed versions of the
// previewed elements meanwhile.
#pragma once

#include "DrawEditor/Canvas/CommittedBoundLabel.hpp"
#include "DrawEditor/Canvas/SceneBands.hpp"
#include "DrawEditor/Viewport/ViewportTransform.hpp"
#include "DrawModel/EditorStore/Gestures/GesturePreview.hpp"
#include "DrawModel/Scene/SceneSnapshot.hpp"
#include "DrawRendering/Renderer/RenderReport.hpp"
#include "DrawRendering/Scene/RenderScene.hpp"

#include <cairo.h>

#include <optional>

namespace vantiro {

namespace DraftScenePainter {

// The preview's live states in document order (stable by position), deleted ones left out, each built
// with the live frame of its bound label (the preview's state of the label over the committed one).
RenderScene scene(const GesturePreview& preview, const SceneSnapshot& snapshot);
// The same with the containers' committed labels from a lookup the caller keeps, so that the cost follows
// the preview's size and not the scene's.
RenderScene scene(const GesturePreview& preview, const CommittedBoundLabel& boundText);
// Nothing is drawn (an empty report) without a preview or states.
RenderReport paint(const std::optional<GesturePreview>& preview, const SceneSnapshot& snapshot,
                   const ViewportTransform& transform, cairo_t* context);
// `banding`, when given, spreads a large preview over threads in bands of the frame as the static layer
// draws the committed elements (SceneBands).
RenderReport paint(const std::optional<GesturePreview>& preview, const SceneSnapshot& snapshot,
                   const CommittedBoundLabel& boundText, const ViewportTransform& transform, cairo_t* context,
                   const SceneBands::Options* banding = nullptr);

// Draws a scene built by `scene` above.
RenderReport paint(const RenderScene& drawn, const SceneSnapshot& snapshot,
                   const ViewportTransform& transform, cairo_t* context,
                   const SceneBands::Options* banding = nullptr);

} // namespace DraftScenePainter

} // namespace vantiro
