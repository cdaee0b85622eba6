// The drawn shape of one element in view points: the paths its render builder marks as traced, mapped
// from the element's local space through the scene into the view. Selected elements and the arrow
// binding hint are outlined with it.
#pragma once

#include "DrawEditor/Viewport/ViewportTransform.hpp"
#include "DrawGeometry/GeometryPath.hpp"
#include "DrawGeometry/Rect.hpp"
#include "DrawModel/Element/Element.hpp"
#include "DrawModel/Values/ElementID.hpp"
#include "DrawRendering/Scene/RenderPathTrace.hpp"

#include <optional>
#include <vector>

namespace vantiro {

struct SelectionTrace {
    ElementID id;
    std::vector<GeometryPath> viewPaths;

    // Nothing when the element has no traced path or a mapping fails. `boundLabel` is the frame of the
    // element's label, which the builder leaves room for.
    static std::optional<SelectionTrace> make(const Element& element, const std::optional<Rect>& boundLabel,
                                              const ViewportTransform& transform);
    // The same from the element's render trace.
    static std::optional<SelectionTrace> make(const RenderPathTrace& trace,
                                              const ViewportTransform& transform);

    bool operator==(const SelectionTrace&) const = default;
};

} // namespace vantiro
