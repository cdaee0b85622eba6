// The drawn shape of one element in view points: the paths its render builder marks as traced, mapped
// from the element's local space through the scene into the view. Selected elements and the arrow
// binding hint are outlined with it. The local paths are shared and the view paths derived on demand, so
// that a pan or a drag with thousands selected moves each trace by its transform alone.
#pragma once

#include "DrawEditor/Viewport/ViewportTransform.hpp"
#include "DrawGeometry/AffineTransform2D.hpp"
#include "DrawGeometry/GeometryPath.hpp"
#include "DrawGeometry/Rect.hpp"
#include "DrawModel/Element/Element.hpp"
#include "DrawModel/Values/ElementID.hpp"
#include "DrawRendering/Scene/RenderPathTrace.hpp"

#include <memory>
#include <optional>
#include <vector>

namespace vantiro {

// Traced paths in one space with the box of their control points (none without points).
struct SelectionTraceShape {
    std::vector<GeometryPath> paths;
    std::optional<Rect> bounds;

    static std::shared_ptr<const SelectionTraceShape> make(std::vector<GeometryPath> paths);
};

struct SelectionTrace {
    ElementID id;
    std::shared_ptr<const SelectionTraceShape> shape;
    AffineTransform2D localToView;

    // Nothing when the element has no traced path or a mapping fails. `boundLabel` is the frame of the
    // element's label, which the builder leaves room for.
    static std::optional<SelectionTrace> make(const Element& element, const std::optional<Rect>& boundLabel,
                                              const ViewportTransform& transform);
    // The same from the element's render trace.
    static std::optional<SelectionTrace> make(const RenderPathTrace& trace,
                                              const ViewportTransform& transform);
    // The same from a kept shape under its local-to-scene transform.
    static std::optional<SelectionTrace> make(const ElementID& id,
                                              std::shared_ptr<const SelectionTraceShape> shape,
                                              const AffineTransform2D& localToScene,
                                              const ViewportTransform& transform);
    // A trace whose paths are already in view points.
    static SelectionTrace inView(const ElementID& id, std::vector<GeometryPath> viewPaths);

    // The paths in view points.
    std::vector<GeometryPath> viewPaths() const;
    // The box of the view paths' control points; none without points.
    std::optional<Rect> viewBounds() const;

    // Equal when the view paths are.
    bool operator==(const SelectionTrace& other) const;
};

} // namespace vantiro
