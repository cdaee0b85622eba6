// Which draft provider a press with the active tool drives: the shape provider for the four closed
// shapes, the line or arrow provider for the linear tools (only the arrow gets a binding context, over the
// committed scene and the press's transform), nothing for select, hand, pencil and text. The prototype
// element carries the current drawing defaults' style and, for lines and arrows, the tool's arrowheads.
#pragma once

#include "DrawEditor/Defaults/DrawingDefaultsAccess.hpp"
#include "DrawEditor/Gestures/GestureDraftProvider.hpp"
#include "DrawEditor/Gestures/GridSnapContext.hpp"
#include "DrawEditor/Session/ToolID.hpp"
#include "DrawEditor/Viewport/ViewportTransform.hpp"
#include "DrawModel/EditorStore/Store/EditorStore.hpp"

#include <functional>
#include <memory>

namespace vantiro {

// What the canvas asks at every press with a drawing tool; nothing means the press is no drawing gesture.
using DrawingProviderFactory = std::function<std::unique_ptr<GestureDraftProvider>(
    ToolID, const GridSnapContext&, const ViewportTransform&, const EditorStore&,
    const DrawingDefaultsAccess&)>;

std::unique_ptr<GestureDraftProvider> makeDrawingProvider(ToolID tool, const GridSnapContext& snapContext,
                                                          const ViewportTransform& transform,
                                                          const EditorStore& store,
                                                          const DrawingDefaultsAccess& defaults);

} // namespace vantiro
