// The two timed phases of a static canvas repaint; the raw value is also the signpost interval's name.
#pragma once

#include <optional>
#include <string_view>

namespace vantiro {

enum class RenderPhase { scenePreparation, staticViewportRender };

namespace RenderPhases {
// "scene-preparation", "static-viewport-render".
std::string_view rawValue(RenderPhase phase);
// Exact matches only.
std::optional<RenderPhase> fromRawValue(std::string_view rawValue);
} // namespace RenderPhases

} // namespace vantiro
