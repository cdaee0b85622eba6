// Which elements a marquee selects: every live, unlocked, supported element that is not a bound label and
// whose drawn form lies inside the rectangle (containment) or touches it (intersection). Elements far from
// the rectangle are rejected by their bounds grown by half the stroke width before anything is built;
// lines drawn as curves can leave the box of their points and always take the full test.
#pragma once

#include "DrawEditor/HitTesting/ElementQueryCache.hpp"
#include "DrawEditor/Marquee/MarqueeSelection.hpp"
#include "DrawGeometry/Scalar.hpp"
#include "DrawModel/Scene/SceneSnapshot.hpp"
#include "DrawModel/Values/ElementID.hpp"

#include <cstddef>
#include <optional>
#include <unordered_set>
#include <vector>

namespace vantiro {

namespace MarqueeSelector {
// A quarter of a view point in scene units, never below 1e-9; none for a zoom that is not above 0 or a
// quotient that is not finite.
std::optional<Scalar> tolerance(double forZoom);
// Never fails: an element whose geometry cannot be worked out is not selected. Empty for a tolerance that
// is not above 0.
std::unordered_set<ElementID> selectedIDs(const SceneSnapshot& snapshot, const MarqueeSelection& marquee,
                                          double tolerance);
// The same selection, reading each element's bounds and render outcome from the canvas's cache: what runs
// per pointer event.
std::unordered_set<ElementID> selectedIDs(const SceneSnapshot& snapshot, const MarqueeSelection& marquee,
                                          double tolerance, ElementQueryCache& cache);
// The positions in the snapshot of the same selection, in order, without building the set: a pointer
// event can compare them with the previous event's and build and publish a set only when they changed.
std::vector<std::size_t> selectedPositions(const SceneSnapshot& snapshot, const MarqueeSelection& marquee,
                                           double tolerance, ElementQueryCache& cache);
} // namespace MarqueeSelector

} // namespace vantiro
