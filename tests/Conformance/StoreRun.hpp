// The conformance run over the editor store: every step goes through the store's public interface (named
// transactions, live gestures, undo and redo, scene replacement) or through the document codec, and after
// each one the committed scene, the events the observers received, the revisions, the history and, for
// undo and redo, the scene the history says it should return to are all checked.
#pragma once

#include "ConformanceRun.hpp"

namespace vantiro {

namespace Conformance {

RunOutcome runOnStore(const Program& program);

// Every step kind: the store run interprets them all.
const std::vector<StepKind>& storeStepKinds();

} // namespace Conformance

} // namespace vantiro
