// The conformance run over a bare scene: the scene model's own mutations (insert, replace with an edited
// element, delete and undelete, the four z-order moves, settings and files) and arrow bindings kept in
// step by hand, as the editor does. Below the store nothing repairs relationships, so each mutation's
// effect is exact: one revision per effective call, one version per edit plus one per new order key.
#pragma once

#include "ConformanceRun.hpp"

namespace vantiro {

namespace Conformance {

RunOutcome runOnScene(const Program& program);

// The step kinds the scene-level run interprets; others are skipped.
const std::vector<StepKind>& sceneStepKinds();

} // namespace Conformance

} // namespace vantiro
