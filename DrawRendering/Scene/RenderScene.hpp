// The drawable form of a drawing, as the renderer and the exporters consume it: the elements that
// rendered, in draw order (the scene's), and the ones that could not, in scene order. Deleted elements are
// in neither list. It refers to no document and can be drawn, measured and compared on its own.
#pragma once

#include "DrawRendering/Scene/RenderElement.hpp"

#include <cstddef>
#include <functional>
#include <vector>

namespace vantiro {

struct RenderScene {
    std::vector<RenderElement> elements;
    std::vector<RenderOmission> omissions;

    bool operator==(const RenderScene&) const = default;
};

} // namespace vantiro

template <> struct std::hash<vantiro::RenderScene> {
    std::size_t operator()(const vantiro::RenderScene& scene) const;
};
