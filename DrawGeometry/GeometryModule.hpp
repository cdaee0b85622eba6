// The geometry module's manifest: its name and the modules it builds on (none).
#pragma once

#include <span>
#include <string_view>

namespace vantiro {

namespace GeometryModule {
inline constexpr std::string_view name = "DrawGeometry";
std::span<const std::string_view> dependencies();
} // namespace GeometryModule

} // namespace vantiro
