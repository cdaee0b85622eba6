/*
 * Converts render phases to their text names and back, with the reverse lookup comparing against
 * rawValue so the names are written in one place.
 */
#include "DrawRendering/Telemetry/RenderPhase.hpp"

namespace vantiro {

namespace RenderPhases {

std::string_view rawValue(RenderPhase phase) {
    switch (phase) {
    case RenderPhase::scenePreparation:
        return "scene-preparation";
    case RenderPhase::staticViewportRender:
        return "static-viewport-render";
    }
    return "scene-preparation";
}

std::optional<RenderPhase> fromRawValue(std::string_view rawValue) {
    // A new phase must join this list, or its name won't be found.
    for (RenderPhase phase : {RenderPhase::scenePreparation, RenderPhase::staticViewportRender})
        if (RenderPhases::rawValue(phase) == rawValue)
            return phase;
    return std::nullopt;
}

} // namespace RenderPhases

} // namespace vantiro
