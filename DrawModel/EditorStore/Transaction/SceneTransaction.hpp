// The editing surface of one labelled edit. The store builds one over its committed scene, lends it to the
// caller's body and commits it when the body returns. Every operation edits a private working copy of the
// scene (copying a scene shares its storage, so starting a transaction copies no elements) and records,
// at the first touch, the committed state of each element, file entry and of the settings it touches. The
// commit keeps arrow bindings, bound labels and groups consistent and turns the recorded states and the
// working scene into one SceneDelta. The transaction never touches the store: a failure just drops it.
//
// Elements that an operation does not name get no draft, except one kind: when the scene cannot give an
// edited element an order key between its neighbours and repairs the keys of the whole list, every element
// it re-keys is recorded too, so that the delta holds every key the commit changed and undo and redo can
// restore them exactly.
#pragma once

#include "DrawModel/EditorStore/Delta/SceneDelta.hpp"
#include "DrawModel/EditorStore/Transaction/SceneTransactionError.hpp"
#include "DrawModel/EditorStore/Transaction/detail/TransactionRecord.hpp"
#include "DrawModel/Element/Element.hpp"
#include "DrawModel/Element/Records/GroupID.hpp"
#include "DrawModel/JSON/JSONValue.hpp"
#include "DrawModel/Relationships/Groups/GroupRepair.hpp"
#include "DrawModel/Scene/DocumentSettings.hpp"
#include "DrawModel/Scene/ElementState.hpp"
#include "DrawModel/Scene/Scene.hpp"
#include "DrawModel/Values/ElementID.hpp"
#include "DrawModel/Values/ElementProviders.hpp"
#include "Platform/Expected.hpp"

#include <cstddef>
#include <cstdint>
#include <expected>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace vantiro {

struct SceneTransactionResult {
    Scene scene;
    SceneDelta delta;
};

class SceneTransaction {
public:
    using Draft = detail::TransactionDraft;
    using FileDraft = detail::TransactionFileDraft;

    using Outcome = std::expected<void, SceneTransactionError>;
    using IDSet = std::unordered_set<ElementID>;

    SceneTransaction(Scene scene, ElementProviders providers);
    // It keeps pointers into its own draft map, which a move carries along but a copy would not.
    SceneTransaction(const SceneTransaction&) = delete;
    SceneTransaction& operator=(const SceneTransaction&) = delete;
    SceneTransaction(SceneTransaction&&) = default;
    SceneTransaction& operator=(SceneTransaction&&) = default;

    const Scene& baseline() const { return baseline_; }
    const ElementProviders& providers() const { return providers_; }
    const Scene& working() const { return working_; }
    const detail::TransactionDraftMap<Draft>& drafts() const { return record_.drafts; }
    const std::unordered_map<std::string, FileDraft>& fileDrafts() const { return record_.fileDrafts; }
    const std::optional<DocumentSettings>& settingsBefore() const { return record_.settingsBefore; }

    // At the position, or on top when none is given: duplicateID, invalidPosition.
    Outcome insert(Element element, std::optional<std::int64_t> position = std::nullopt);
    // unknownID.
    Outcome replace(Element element);
    // The transform gets the working element and the providers and returns the new element or its own
    // error: unknownID (the transform is not run), the transform's error, replacementIDMismatch.
    template <class Transform> Outcome updateElement(const ElementID& id, Transform&& transform);
    // unknownID, then the deletion edit's error.
    Outcome deleteElement(const ElementID& id);
    Outcome undeleteElement(const ElementID& id);
    // emptyFileKey; conflictingFileValue when the key holds a different value (an equal one records
    // nothing).
    Outcome insertFile(JSONValue value, const std::string& id);
    // Fails only when the scene's revision cannot rise any further.
    Outcome updateSettings(DocumentSettings settings);

    // The z-order moves: unknownID before anything moves. The elements that merely shift get no draft.
    Outcome bringForward(const IDSet& ids);
    Outcome sendBackward(const IDSet& ids);
    Outcome bringToFront(const IDSet& ids);
    Outcome sendToBack(const IDSet& ids);

    // The new group, or none when nothing was grouped; every element that changed is recorded.
    std::expected<std::optional<GroupID>, SceneTransactionError>
    group(const IDSet& ids, const std::optional<GroupID>& focusedGroup);
    // The dissolved group, or none; every element that changed is recorded.
    std::expected<std::optional<GroupID>, SceneTransactionError>
    ungroup(const IDSet& ids, const std::optional<GroupID>& focusedGroup);

    // Runs the arrow-binding, bound-label and stale-group repairs, then builds the delta. The scene is the
    // baseline itself when the delta is empty, else the working scene. Only the store commits, once: the
    // commit consumes the transaction (its recorded states move into the delta).
    std::expected<SceneTransactionResult, SceneTransactionError> commit() &&;

private:
    // Deletion and undeletion: one edit of the deleted flag, recorded with any keys it moves.
    Outcome setDeleted(const ElementID& id, bool deleted);
    // hint: where the working scene holds the element, tried first in the baseline, where an element an
    // edit has not moved yet still is.
    void captureBefore(const ElementID& id, std::optional<std::size_t> hint = std::nullopt);
    void captureChangedElements();
    Outcome replaceUpdated(const ElementID& id, Element element, std::size_t position);
    // position: where the working scene holds the element's namesake, when the caller knows it.
    Outcome replaceInWorking(Element element, std::optional<std::size_t> position = std::nullopt);
    using SceneMove = std::expected<void, SceneMutationError> (Scene::*)(const IDSet&,
                                                                         const ElementProviders&);
    Outcome reorder(const IDSet& ids, SceneMove move);
    // Records the elements, other than the named ones, that differ between the scene before an edit and
    // the working scene after it: the elements the scene's key repair re-keyed.
    void recordRekeyed(const Scene& before, const IDSet& named);

    using DraftEntry = std::pair<const ElementID, Draft>;
    // Every draft in committed order, created elements first (in the order they were recorded).
    std::vector<DraftEntry*> orderedDrafts() const;
    // A transaction with drafts of at least 1 / largeShare of the scene counts as large: its drafts are
    // ordered by placing them, not by sorting, and its draft map is sized for the whole scene.
    static constexpr std::size_t largeShare = 8;

    // Working positions of the drafts the arrow and label passes are to look at: those that pass the
    // pass's own pre-filter. The passes visit them there, without a lookup per element.
    using Positions = std::vector<std::size_t>;
    void collectRepairCandidates(const std::vector<DraftEntry*>& ordered, Positions& forArrows,
                                 Positions& forLabels) const;
    void visitWorking(const Positions& positions, const std::function<void(const Element&)>& visit) const;
    // How the shared repair steps keep what they repair in a transaction.
    class WorkingForm;
    // Adds the arrows it changes to forLabels.
    Outcome repairArrowBindings(const Positions& changed, Positions& forLabels);
    // The positions may repeat.
    Outcome repairBoundLabels(Positions changed);

    // The element changes of the drafts, which give up their committed states to them; unplaced is the
    // first draft whose element neither scene holds (it makes no change). No-op changes are left out, and
    // inOrder notes whether the changes came out in the delta's canonical order.
    struct BuiltChanges {
        std::vector<ElementChange> changes;
        std::optional<ElementID> unplaced;
        bool inOrder = true;
    };
    // Collects on the way the groups the drafts' elements entered or left, which the stale-group pass
    // examines: both read the same two states of every draft.
    BuiltChanges buildChanges(const std::vector<DraftEntry*>& ordered, GroupRepair::GroupSet& touchedGroups);
    // Strips the candidates that are stale; true when that changed the working scene (it may add drafts).
    std::expected<bool, SceneTransactionError> repairStaleGroups(const GroupRepair::GroupSet& candidates);
    // Brings the built changes up to date with the working scene after the stale-group pass changed it.
    void amendChanges(BuiltChanges& built);
    // Where the element was committed, which is where the working scene most often still holds it.
    static std::optional<std::size_t> positionHint(const Draft& draft);
    std::optional<std::size_t> positionInWorking(const ElementID& id, const Draft& draft) const;
    std::optional<ElementState> stateIn(const Scene& scene, const ElementID& id,
                                        std::optional<std::size_t> hint = std::nullopt) const;

    Scene baseline_;
    ElementProviders providers_;
    Scene working_;
    detail::TransactionRecord record_;
    // Where updateElement looks first: after the element it updated last.
    std::size_t nextUpdateHint_ = 0;
};

template <class Transform>
SceneTransaction::Outcome SceneTransaction::updateElement(const ElementID& id, Transform&& transform) {
    // After a run of insertions below the top, one pass over the index spares the lookups a search each.
    working_.settlePositions();
    // A bulk edit names its elements in scene order: the one after the last is tried before the index.
    const std::optional<std::size_t> position = working_.position(id, nextUpdateHint_);
    captureBefore(id, position);
    if (!position)
        return std::unexpected(SceneMutationError::unknownID(id));
    nextUpdateHint_ = *position + 1;
    // The transform sees only the element and the providers, so the working scene cannot change under it.
    const Element& current = working_.snapshot().elements[*position];
    Element updated = VANTIRO_TRY(std::forward<Transform>(transform)(current, std::as_const(providers_)));
    return replaceUpdated(id, std::move(updated), *position);
}

} // namespace vantiro
