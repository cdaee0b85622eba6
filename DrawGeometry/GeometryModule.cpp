#include "DrawGeometry/GeometryModule.hpp"

namespace vantiro {

namespace GeometryModule {
std::span<const std::string_view> dependencies() {
    return {};
}
} // namespace GeometryModule

} // namespace vantiro
