// What the store run's steps do inside the store: the bodies of the named transactions, drawn against
// the transaction's working scene, and the plans of the live gestures (targets and the states sent on
// each update). Kept apart from the run's bookkeeping so that each reads on its own.
#pragma once

#include "ConformanceProgram.hpp"
#include "ConformanceRandom.hpp"
#include "LinkOracle.hpp"
#include "SceneChecks.hpp"

#include "DrawModel/EditorStore/ElementState.hpp"
#include "DrawModel/EditorStore/Gestures/GestureOperationError.hpp"
#include "DrawModel/EditorStore/Gestures/GestureTarget.hpp"
#include "DrawModel/EditorStore/Transaction/SceneTransaction.hpp"

#include <expected>
#include <functional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

namespace vantiro {

namespace Conformance::StoreSteps {

// The step kinds that are one named transaction.
const std::vector<StepKind>& editKinds();

// The body of a named transaction of the given kind (a compound step runs a few of the others). After
// each operation the versions in the working scene are held to the edits the operation made, so that
// every rise is accounted for where it happens; what the checks find goes to `out`.
std::expected<void, SceneTransactionError> edit(StepKind kind, Random& random, SceneTransaction& transaction,
                                                Violations& out);

struct GesturePlan {
    std::string label;
    std::vector<GestureTarget> targets;
    // The complete states of all targets after `step` pointer movements; step 0 is where the gesture
    // started (the committed states, or the new element as first drawn).
    std::function<std::vector<ElementState>(int step)> states;
    // The edits each existing target's final state carries.
    std::unordered_map<ElementID, int> edits;
};

// No targets when the scene offers nothing to do the gesture with.
GesturePlan planGesture(StepKind kind, Random& random, const SceneSnapshot& snapshot,
                        const LinkOracle& oracle, const ElementProviders& providers);

// A gesture over an arrow that an element held as raw JSON names cannot reconcile that element, and one
// that must edit an element at the largest version cannot raise it; any other failure is a fault.
bool isExpectedGestureFailure(const GestureOperationError& error, const SceneSnapshot& committed);

} // namespace Conformance::StoreSteps

} // namespace vantiro
