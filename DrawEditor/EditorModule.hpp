// The editor module's manifest: its name and the modules it builds on, read from their own manifests so
// that a renamed module cannot leave a stale name here.
#pragma once

#include <span>
#include <string_view>

namespace vantiro {

namespace EditorModule {
inline constexpr std::string_view name = "DrawEditor";
// "DrawGeometry", "DrawModel", then "DrawRendering".
std::span<const std::string_view> dependencies();
} // namespace EditorModule

} // namespace vantiro
