// Faults in other modules that the conformance runs found and that are not mended yet. Each one has a
// disabled regression test that shows it; while a switch here is on, the random runs tolerate exactly
// that fault and go on looking for others. Turn the switch off when the fault is mended.
#pragma once

namespace Conformance::KnownFaults {

// A gesture's preview re-places the labels of every arrow bound to what it moves, changed or not, while
// its commit re-places only the labels of arrows it changes: a label out of place on an arrow that keeps
// its ends jumps in the preview and is not committed there. While this stands, the check that a commit
// installs what the preview showed passes over texts.
// (EditorStore gesture repairs; RegressionTests: LiveGestures.CommitInstallsTheLabelsThePreviewShowed)
inline constexpr bool previewPlacesLabelsOfUnchangedArrows = true;

} // namespace Conformance::KnownFaults
