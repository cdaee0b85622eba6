// The one point of a moved selection that grid snapping places on the grid: the frame corner or line
// endpoint nearest to where the user pressed, chosen once before the move starts. Moving that point onto
// the grid, instead of the pointer, keeps the selection's shape and lands the grabbed corner on a grid point.
#pragma once

#include "DrawEditor/Selection/SelectionHandles.hpp"
#include "DrawGeometry/Point.hpp"
#include "DrawModel/Element/Element.hpp"
#include "DrawModel/Element/Records/LinearEndpoint.hpp"
#include "DrawModel/Scene/ElementState.hpp"
#include "DrawModel/Values/ElementID.hpp"

#include <optional>
#include <utility>
#include <variant>
#include <vector>

namespace vantiro {

struct SelectionSnapAnchor {
    // A frame corner (only the four corner kinds) or an end of a two-point line or arrow.
    using Candidate = std::variant<SelectionBoxHandleKind, LinearEndpoint>;

    ElementID elementID;
    Candidate candidate;
    // Where the point was at the press.
    Point scenePoint;

    // An endpoint-editable line's two ends, else the four frame corners turned with the element (corners
    // that cannot be mapped are left out).
    static std::vector<std::pair<Candidate, Point>> candidates(const Element& element);
    // The candidate nearest to the grab point; ties go to the preferred element, then the topmost element,
    // then the earlier candidate of one element. None when no candidate has a finite distance.
    static std::optional<SelectionSnapAnchor> resolve(const std::vector<ElementState>& states,
                                                      const std::optional<ElementID>& preferring, Point near);

    bool operator==(const SelectionSnapAnchor&) const = default;
};

} // namespace vantiro
