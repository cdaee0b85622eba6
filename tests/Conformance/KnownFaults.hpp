// Faults in other modules that the conformance runs found and that are not mended yet. Each one has a
// disabled regression test that shows it; while a switch here is on, the random runs tolerate exactly
// that fault and go on looking for others. Turn the switch off when the fault is mended.
#pragma once

namespace Conformance::KnownFaults {

// A gesture commit gives the shapes, arrows and labels it adds as dependents their committed positions,
// which are wrong as soon as the gesture inserts an element below them: the commit fails with a position
// collision, or the delta silently swaps the dependent with its neighbour. While this stands, gestures
// draw new elements on top only, where no committed position moves.
// (EditorStore gesture repairs; RegressionTests: LiveGestures.DrawingBelowABoundShapeKeepsTheOrder)
inline constexpr bool gestureDependentsKeepCommittedPositions = true;

// A gesture's preview re-places the labels of every arrow bound to what it moves, changed or not, while
// its commit re-places only the labels of arrows it changes: a label out of place on an arrow that keeps
// its ends jumps in the preview and is not committed there. While this stands, the check that a commit
// installs what the preview showed passes over texts.
// (EditorStore gesture repairs; RegressionTests: LiveGestures.CommitInstallsTheLabelsThePreviewShowed)
inline constexpr bool previewPlacesLabelsOfUnchangedArrows = true;

} // namespace Conformance::KnownFaults
