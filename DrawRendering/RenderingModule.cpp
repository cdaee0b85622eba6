/*
 * Names the modules this one depends on; the array is static, so the returned span outlives the
 * call.
 */
#include "DrawRendering/RenderingModule.hpp"

#include "DrawGeometry/GeometryModule.hpp"
#include "DrawModel/ModelModule.hpp"

#include <array>

namespace vantiro {

namespace RenderingModule {
std::span<const std::string_view> dependencies() {
    static constexpr std::array<std::string_view, 2> modules{GeometryModule::name, ModelModule::name};
    return modules;
}
} // namespace RenderingModule

} // namespace vantiro
