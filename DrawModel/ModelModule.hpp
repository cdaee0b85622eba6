// The scene-model module's manifest: its name and the modules it builds on. Modules above it list it
// among their dependencies by reading ModelModule::name.
#pragma once

#include <span>
#include <string_view>

namespace vantiro {

namespace ModelModule {
inline constexpr std::string_view name = "DrawModel";
std::span<const std::string_view> dependencies();
} // namespace ModelModule

} // namespace vantiro
