/*
 * Builds traces of drawn shapes and maps them into the view on demand. The element and
 * render-trace factories both lead to the one taking a shared shape, which joins the
 * local-to-scene and scene-to-view transforms and rejects a mapping that fails. A trace then holds
 * just the shared shape and that joined transform; paths and bounds in view points are computed
 * anew on each call.
 */
#include "DrawEditor/Canvas/SelectionTrace.hpp"

#include "DrawRendering/Build/ElementRenderBuilder.hpp"
#include "DrawRendering/Queries/RenderBounds.hpp"

#include <algorithm>

namespace vantiro {

std::shared_ptr<const SelectionTraceShape> SelectionTraceShape::make(std::vector<GeometryPath> paths) {
    std::optional<Rect> bounds;
    for (const GeometryPath& path : paths) {
        const std::optional<Rect> box = path.controlPointBounds();
        // A path without a box adds nothing to the bounds but stays in the shape's paths.
        if (!box)
            continue;
        if (!bounds) {
            bounds = box;
            continue;
        }
        // Rect::make takes an origin and a size, so the union goes through its edges: x ranges 0
        // to 10 and 5 to 25 give minX 0 and width 25.
        const double minX = std::min(bounds->minX().value(), box->minX().value());
        const double minY = std::min(bounds->minY().value(), box->minY().value());
        const double maxX = std::max(bounds->maxX().value(), box->maxX().value());
        const double maxY = std::max(bounds->maxY().value(), box->maxY().value());
        bounds = Rect::make(minX, minY, maxX - minX, maxY - minY);
    }
    // The shape is const once shared, so traces and caches can hold the same one without copying
    // its paths.
    return std::make_shared<const SelectionTraceShape>(SelectionTraceShape{std::move(paths), bounds});
}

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
    return make(trace.id, SelectionTraceShape::make(trace.paths), trace.localToScene, transform);
}

std::optional<SelectionTrace> SelectionTrace::make(const ElementID& id,
                                                   std::shared_ptr<const SelectionTraceShape> shape,
                                                   const AffineTransform2D& localToScene,
                                                   const ViewportTransform& transform) {
    if (!shape)
        return std::nullopt;
    // Local-to-scene applies first, then the viewport's mapping.
    const std::optional<AffineTransform2D> localToView =
        localToScene.concatenating(transform.sceneToViewAffineTransform());
    if (!localToView)
        return std::nullopt;
    // An affine map takes its extremes over a box at the box's corners: when the corners map to finite
    // points, so does every point of every path.
    if (shape->bounds && !RenderBounds::transformedBounds(*shape->bounds, *localToView))
        return std::nullopt;
    return SelectionTrace{id, std::move(shape), *localToView};
}

SelectionTrace SelectionTrace::inView(const ElementID& id, std::vector<GeometryPath> viewPaths) {
    // The identity transform lets viewPaths and viewBounds treat these paths like any others.
    return SelectionTrace{id, SelectionTraceShape::make(std::move(viewPaths)), AffineTransform2D::identity()};
}

std::vector<GeometryPath> SelectionTrace::viewPaths() const {
    std::vector<GeometryPath> result;
    if (!shape)
        return result;
    result.reserve(shape->paths.size());
    // A path that can't be mapped is dropped, so result indexes need not match those of
    // shape->paths.
    for (const GeometryPath& path : shape->paths)
        if (std::optional<GeometryPath> mapped = path.applying(localToView))
            result.push_back(std::move(*mapped));
    return result;
}

std::optional<Rect> SelectionTrace::viewBounds() const {
    if (!shape || !shape->bounds)
        return std::nullopt;
    // Maps the stored box rather than each point, so under a rotation the result can be larger
    // than the tightest box around the mapped points.
    return RenderBounds::transformedBounds(*shape->bounds, localToView);
}

bool SelectionTrace::operator==(const SelectionTrace& other) const {
    if (!(id == other.id))
        return false;
    // Cheap test first: the same transform over the same shape, or over equal paths, needs no
    // mapping.
    if (localToView == other.localToView &&
        (shape == other.shape || (shape && other.shape && shape->paths == other.shape->paths)))
        return true;
    // Different transforms can still give the same picture: a local point at x 10 shifted by 5
    // equals a view point at 15 under the identity.
    return viewPaths() == other.viewPaths();
}

} // namespace vantiro
