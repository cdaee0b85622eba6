// Which elements a marquee selects: every live, unlocked, supported element that is not a bound label and
// whose drawn form lies inside the rectangle (containment) or touches it (intersection). Elements far from
// the rectangle are rejected by their bounds grown by half the stroke width before anything is built;
// lines drawn as curves can leave the box of their points and always take the full test.
#pragma once

#include "DrawEditor/Marquee/MarqueeSelection.hpp"
#include "DrawGeometry/Scalar.hpp"
#include "DrawModel/Scene/SceneSnapshot.hpp"
#include "DrawModel/Values/ElementID.hpp"

#include <optional>
#include <unordered_set>

namespace vantiro {

namespace MarqueeSelector {
// A quarter of a view point in scene units, never below 1e-9; none for a zoom that is not above 0 or a
// quotient that is not finite.
std::optional<Scalar> tolerance(double forZoom);
// Never fails: an element whose geometry cannot be worked out is not selected. Empty for a tolerance that
// is not above 0.
std::unordered_set<ElementID> selectedIDs(const SceneSnapshot& snapshot, const MarqueeSelection& marquee,
                                          double tolerance);
} // namespace MarqueeSelector

} // namespace vantiro
