#include "DrawGeometry/GeometryModule.hpp"

namespace GeometryModule {
std::span<const std::string_view> dependencies() {
    return {};
}
} // namespace GeometryModule
