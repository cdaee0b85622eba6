// The export module's manifest: its name and the modules it builds on, read from their own manifests.
#pragma once

#include <span>
#include <string_view>

namespace vantiro {

namespace ExportModule {
inline constexpr std::string_view name = "DrawExport";
// "DrawGeometry", "DrawModel", "DrawRendering".
std::span<const std::string_view> dependencies();
} // namespace ExportModule

} // namespace vantiro
