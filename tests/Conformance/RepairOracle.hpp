// Where the relationship repairs must put things, worked out afresh from the geometry of bound arrow ends
// and of bound labels in plain doubles, without the system's transforms, outlines, placements or repairs:
// the end of an arrow bound in the anchor mode sits on the target's rotated fixed point, one routed
// around the outline stands off the last crossing towards the far end, and a label sits in its
// container's content box by its alignments (on a two-point arrow, centred on the midpoint), turned with
// the container. Positions are compared within a small tolerance, since the system rounds its steps in
// its own order; where the answer hangs on a point lying on an outline, within that tolerance, the check
// stands aside.
#pragma once

#include "LinkOracle.hpp"
#include "SceneChecks.hpp"

#include "DrawModel/EditorStore/ElementState.hpp"

#include <functional>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

namespace vantiro {

namespace Conformance::RepairOracle {

struct Spot {
    double x = 0;
    double y = 0;
};

// A scene point of an element's local point, and back: rotation about the frame centre, the frame origin
// as local origin.
Spot toScene(const Element& element, Spot local);
Spot toLocal(const Element& element, Spot scene);

// Where a label's frame origin goes in its container, and the angle it takes; none where the container
// offers no place (an arrow with other than two points, a kind that holds no label).
struct Placement {
    Spot origin;
    double angle = 0;
};
std::optional<Placement> labelPlacement(const Element& container, const Element& label);

// What the repairs started from and what they ended with.
struct RepairScene {
    // The scene after the repairs: relationships, targets, containers and the moved arrows and labels.
    const LinkOracle& result;
    // The state an element had when the repairs began (the edited or submitted state); none when the
    // repairs began from the state in `result`.
    std::function<const Element*(const ElementID&)> before;
    // The elements whose change the repairs looked at. The label repair also looks at the arrows the arrow
    // repair moved (a preview lists the arrows it visited unchanged, with their labels as they are).
    std::unordered_set<ElementID> touched;
};

// Every arrow the repairs had to visit has its bound ends where the bindings say, and every label of a
// visited container (or visited itself) sits where the placement puts it.
void check(const RepairScene& scene, const std::string& what, Violations& out);

// The committed scene with a gesture's states laid over it, as the canvas draws it.
SceneSnapshot laidOver(const SceneSnapshot& committed, const std::vector<ElementState>& states);

} // namespace Conformance::RepairOracle

} // namespace vantiro
