/*
 * Builds the value a stroke keeps from press to release, reading the defaults and the store once.
 */
#include "DrawEditor/Ink/FreehandStrokeContext.hpp"

namespace vantiro {

FreehandStrokeContext FreehandStrokeContext::forPress(InkDeviceKind device, const DrawingDefaults& defaults,
                                                      const EditorStore& store,
                                                      const ViewportTransform& transform) {
    // The element count serves as the position just past the last element: with 3 committed
    // elements the new one gets position 3.
    return FreehandStrokeContext{
        .device = device,
        .style = defaults.freeDrawStyle(),
        .variability = DrawingOptions::variability(defaults.freeDrawVariability),
        .position = static_cast<std::int64_t>(store.snapshot().elements.size()),
        .factory = ElementFactory(store.providers()),
        .transform = transform,
        .toolPolicy = FreehandToolPolicy::persistent,
    };
}

} // namespace vantiro
