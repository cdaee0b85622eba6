/*
 * Reads the page colour from the document's settings and picks black or white dots by its
 * brightness.
 */
#include "DrawEditor/Canvas/CanvasBackground.hpp"

#include "DrawRendering/Style/RenderStyleResolver.hpp"

namespace vantiro {

RenderColor CanvasBackground::color(const SceneSnapshot& snapshot) {
    return RenderStyleResolver::color(snapshot.settings.viewBackgroundColor.rawValue)
        .value_or(RenderColor{1.0, 1.0, 1.0, 1.0});
}

CanvasBackground::DotColors CanvasBackground::dotColors(const RenderColor& background) {
    // Green weighs most: pure green gives 0.7152 and black dots, pure red 0.2126 and white ones.
    const double luminance = 0.2126 * background.red + 0.7152 * background.green + 0.0722 * background.blue;
    const double grey = luminance > 0.5 ? 0.0 : 1.0;
    return {RenderColor{grey, grey, grey, 0.22}, RenderColor{grey, grey, grey, 0.38}};
}

} // namespace vantiro
