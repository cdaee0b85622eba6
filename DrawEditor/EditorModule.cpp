/*
 * Hands out a view of a static table of module names, so the returned span stays valid after the
 * call and needs no owner.
 */
#include "DrawEditor/EditorModule.hpp"

#include "DrawGeometry/GeometryModule.hpp"
#include "DrawModel/ModelModule.hpp"
#include "DrawRendering/RenderingModule.hpp"

#include <array>

namespace vantiro {

namespace EditorModule {
std::span<const std::string_view> dependencies() {
    static constexpr std::array<std::string_view, 3> modules{GeometryModule::name, ModelModule::name,
                                                             RenderingModule::name};
    return modules;
}
} // namespace EditorModule

} // namespace vantiro
