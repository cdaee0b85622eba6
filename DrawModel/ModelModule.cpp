/*
 * Gives the module's dependency list as a span over a static array, which outlives the call.
 */
#include "DrawModel/ModelModule.hpp"

#include "DrawGeometry/GeometryModule.hpp"

#include <array>

namespace vantiro {

namespace ModelModule {
std::span<const std::string_view> dependencies() {
    static constexpr std::array<std::string_view, 1> modules{GeometryModule::name};
    return modules;
}
} // namespace ModelModule

} // namespace vantiro
