/*
 * Lists the geometry and model modules as dependencies, in a static array so that the returned
 * span stays valid after the call.
 */
#include "DrawPersistence/PersistenceModule.hpp"

#include "DrawGeometry/GeometryModule.hpp"
#include "DrawModel/ModelModule.hpp"

#include <array>

namespace vantiro {

namespace PersistenceModule {
std::span<const std::string_view> dependencies() {
    static constexpr std::array<std::string_view, 2> modules{GeometryModule::name, ModelModule::name};
    return modules;
}
} // namespace PersistenceModule

} // namespace vantiro
