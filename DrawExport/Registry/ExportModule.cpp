/*
 * Collects the dependency names for the export module's manifest.
 */
#include "DrawExport/Registry/ExportModule.hpp"

#include "DrawGeometry/GeometryModule.hpp"
#include "DrawModel/ModelModule.hpp"
#include "DrawRendering/RenderingModule.hpp"

#include <array>

namespace vantiro {

std::span<const std::string_view> ExportModule::dependencies() {
    // Static because the returned span does not own the array.
    static constexpr std::array names{GeometryModule::name, ModelModule::name, RenderingModule::name};
    return names;
}

} // namespace vantiro
