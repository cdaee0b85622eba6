#include "DrawEditor/Canvas/SelectionTrace.hpp"

#include "DrawRendering/Build/ElementRenderBuilder.hpp"

namespace vantiro {

std::optional<SelectionTrace> SelectionTrace::make(const Element& element,
                                                   const std::optional<Rect>& boundLabel,
                                                   const ViewportTransform& transform) {
    const std::optional<RenderPathTrace> trace = ElementRenderBuilder::pathTrace(element, boundLabel);
    if (!trace)
        return std::nullopt;
    return make(*trace, transform);
}

std::optional<SelectionTrace> SelectionTrace::make(const RenderPathTrace& trace,
                                                   const ViewportTransform& transform) {
    const std::optional<AffineTransform2D> localToView =
        trace.localToScene.concatenating(transform.sceneToViewAffineTransform());
    if (!localToView)
        return std::nullopt;
    SelectionTrace result{trace.id, {}};
    result.viewPaths.reserve(trace.paths.size());
    for (const GeometryPath& path : trace.paths) {
        std::optional<GeometryPath> mapped = path.applying(*localToView);
        if (!mapped)
            return std::nullopt;
        result.viewPaths.push_back(std::move(*mapped));
    }
    return result;
}

} // namespace vantiro
