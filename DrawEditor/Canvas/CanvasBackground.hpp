// The canvas colour of a document and the dot colours that show on it.
#pragma once

#include "DrawModel/Scene/SceneSnapshot.hpp"
#include "DrawRendering/Scene/RenderColor.hpp"

namespace vantiro {

namespace CanvasBackground {

// The document's view background colour, opaque white when it does not parse.
RenderColor color(const SceneSnapshot& snapshot);

struct DotColors {
    RenderColor simple;
    RenderColor emphasized;

    bool operator==(const DotColors&) const = default;
};

// Black dots on a light background (luminance above 0.5), white ones otherwise; alpha 0.22 for simple
// dots and 0.38 for emphasised ones. The background's alpha does not count.
DotColors dotColors(const RenderColor& background);

} // namespace CanvasBackground

} // namespace vantiro
