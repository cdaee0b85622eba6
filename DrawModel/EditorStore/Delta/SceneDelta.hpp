// The reversible record of one committed change to a scene: the before and after state of every element,
// file entry and the settings it touched. Transactions and gestures build one at commit, the history keeps
// it as an undo step, inverted() turns it around for undo, and apply replays it against a scene.
//
// Every delta passes through make (or is the inversion of one that did), so in every delta: each change
// has a state and matching identifiers, no identifier or file key repeats, no change is a no-op, element
// changes are in canonical order (ordering position, then identifier) and file changes ascend by key.
#pragma once

#include "DrawModel/EditorStore/Delta/ElementChange.hpp"
#include "DrawModel/EditorStore/Delta/SceneFileChange.hpp"
#include "DrawModel/EditorStore/Delta/ValueChange.hpp"
#include "DrawModel/EditorStore/SceneDeltaError.hpp"
#include "DrawModel/Scene/DocumentSettings.hpp"
#include "DrawModel/Values/ElementID.hpp"
#include "DrawModel/Values/ElementProviders.hpp"

#include <cstdint>
#include <expected>
#include <optional>
#include <vector>

namespace vantiro {

class Scene;
struct SceneDeltaApplication;

// How a delta is installed: as given, with order keys repaired afterwards (a gesture's commit), or with
// fresh edit stamps and the order keys only checked (undo and redo).
enum class SceneDeltaApplicationMode : std::uint8_t { original, historyReplay };

// How an application reports the delta that happened: as applied (a gesture's commit and a redo record it
// so), or turned around (an undo records what redoes it). Built the way it is asked for, never inverted
// afterwards.
enum class AppliedDeltaOrientation : std::uint8_t { asApplied, reversed };

using SettingsChange = ValueChange<DocumentSettings>;

class SceneDelta {
public:
    // The empty delta.
    SceneDelta() = default;

    // duplicateChange at the first repeated element identifier (no-ops included), then
    // duplicateFileChange at the first repeated key. Drops the no-op element changes and a settings change
    // with equal sides, and sorts both lists.
    static std::expected<SceneDelta, SceneDeltaError> make(std::vector<ElementChange> elementChanges,
                                                           std::vector<SceneFileChange> fileChanges,
                                                           std::optional<SettingsChange> settingsChange);

    const std::vector<ElementChange>& elementChanges() const { return elementChanges_; }
    const std::vector<SceneFileChange>& fileChanges() const { return fileChanges_; }
    const std::optional<SettingsChange>& settingsChange() const { return settingsChange_; }

    bool isEmpty() const { return elementChanges_.empty() && fileChanges_.empty() && !settingsChange_; }
    // The identifiers of the element changes, in their order.
    std::vector<ElementID> elementIDs() const;

    // Every change turned around, the element changes sorted again by their new ordering positions.
    SceneDelta inverted() const;

    // Replays the delta against the scene (which is not changed): checks that the scene is in the
    // before-state, builds the resulting scene and returns it with the delta that actually happened, in
    // the orientation asked for. Only the clock and random providers are used.
    std::expected<SceneDeltaApplication, SceneDeltaError>
    apply(const Scene& scene, SceneDeltaApplicationMode mode, const ElementProviders& providers,
          AppliedDeltaOrientation orientation = AppliedDeltaOrientation::asApplied) const;

    bool operator==(const SceneDelta&) const = default;

private:
    // For a transaction, which builds the largest deltas there are: its element changes have distinct
    // identifiers (its drafts are keyed by identifier) and it leaves out the no-ops and notes the order as
    // it builds them, so that they need not be walked again here. The file changes are still checked.
    friend class SceneTransaction;
    static std::expected<SceneDelta, SceneDeltaError>
    makeFromSettled(std::vector<ElementChange> elementChanges, bool inCanonicalOrder,
                    std::vector<SceneFileChange> fileChanges, std::optional<SettingsChange> settingsChange);

    SceneDelta(std::vector<ElementChange> elementChanges, std::vector<SceneFileChange> fileChanges,
               std::optional<SettingsChange> settingsChange)
        : elementChanges_(std::move(elementChanges)), fileChanges_(std::move(fileChanges)),
          settingsChange_(std::move(settingsChange)) {}

    std::vector<ElementChange> elementChanges_;
    std::vector<SceneFileChange> fileChanges_;
    std::optional<SettingsChange> settingsChange_;
};

} // namespace vantiro
