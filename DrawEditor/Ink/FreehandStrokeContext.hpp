// What one freehand stroke is fixed to at its press: the device, the new element's style and width
// variation from the drawing defaults, its place on top of the committed drawing, the factory over the
// store's providers, the frame's transform (whose zoom sets the stroke's tolerances) and whether the tool
// stays active afterwards.
#pragma once

#include "DrawEditor/Defaults/DrawingDefaults.hpp"
#include "DrawEditor/Ink/InkPointerReading.hpp"
#include "DrawEditor/Viewport/ViewportTransform.hpp"
#include "DrawModel/EditorStore/Store/EditorStore.hpp"
#include "DrawModel/Element/Factory/ElementFactory.hpp"
#include "DrawModel/Element/Ink/FreeDrawStrokeOptions.hpp"
#include "DrawModel/Element/Records/ElementStyle.hpp"

#include <cstdint>

namespace vantiro {

// The canvas keeps the pencil after a stroke (persistent); revertsAfterCommit lets the editor session
// return to the select tool as the other drawing tools do.
enum class FreehandToolPolicy : std::uint8_t { persistent, revertsAfterCommit };

struct FreehandStrokeContext {
    InkDeviceKind device;
    ElementStyle style;
    FreeDrawVariability variability;
    // Where the element goes in the element list.
    std::int64_t position;
    ElementFactory factory;
    ViewportTransform transform;
    FreehandToolPolicy toolPolicy;

    // The canvas's context for a press: the defaults' freehand style and variation, on top of the store's
    // committed drawing, the pencil kept.
    static FreehandStrokeContext forPress(InkDeviceKind device, const DrawingDefaults& defaults,
                                          const EditorStore& store, const ViewportTransform& transform);
};

} // namespace vantiro
