// The single source of truth of one open document: the committed scene, three revision counters, the undo
// history, at most one live gesture and the observers. Every change of the committed scene goes through
// it: a labelled transaction, a live gesture, undo and redo, or a whole-scene replacement. Each operation
// checks everything before it changes anything (a refused call changes nothing and says nothing), then
// makes all its changes and only then tells the observers, synchronously and in a fixed order, what
// changed; an observer may call the store again and sees the new state.
//
// The store belongs to the thread that made it and is never copied; the application keeps one per document
// for the document's whole life.
#pragma once

#include "DrawModel/EditorStore/Gestures/GestureError.hpp"
#include "DrawModel/EditorStore/Gestures/GestureID.hpp"
#include "DrawModel/EditorStore/Gestures/GestureOperationError.hpp"
#include "DrawModel/EditorStore/Gestures/GesturePreview.hpp"
#include "DrawModel/EditorStore/Gestures/GestureSession.hpp"
#include "DrawModel/EditorStore/Gestures/GestureTarget.hpp"
#include "DrawModel/EditorStore/History/HistoryLimits.hpp"
#include "DrawModel/EditorStore/History/HistoryState.hpp"
#include "DrawModel/EditorStore/History/HistoryTransaction.hpp"
#include "DrawModel/EditorStore/History/SceneHistory.hpp"
#include "DrawModel/EditorStore/SceneDeltaError.hpp"
#include "DrawModel/EditorStore/Store/EditorStoreError.hpp"
#include "DrawModel/EditorStore/Store/EditorStoreEvent.hpp"
#include "DrawModel/EditorStore/Store/EditorStoreObservers.hpp"
#include "DrawModel/EditorStore/Store/EditorStoreOperationErrors.hpp"
#include "DrawModel/EditorStore/Store/HistoryError.hpp"
#include "DrawModel/EditorStore/Store/OwningThread.hpp"
#include "DrawModel/EditorStore/Store/StoreRevision.hpp"
#include "DrawModel/EditorStore/Store/TransactionCapture.hpp"
#include "DrawModel/EditorStore/Transaction/SceneTransaction.hpp"
#include "DrawModel/EditorStore/Transaction/SceneTransactionError.hpp"
#include "DrawModel/Relationships/SceneLinkage.hpp"
#include "DrawModel/Scene/ElementState.hpp"
#include "DrawModel/Scene/Scene.hpp"
#include "DrawModel/Scene/SceneSnapshot.hpp"
#include "DrawModel/Values/ElementProviders.hpp"

#include <cstdint>
#include <expected>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace vantiro {

class EditorStore {
public:
    // Edits the transaction it is lent; may fail with anything the transaction's operations fail with.
    using TransactionBody = std::function<std::expected<void, SceneTransactionError>(SceneTransaction&)>;

    // An empty history under the limits; every revision and counter at 0.
    EditorStore(Scene scene, ElementProviders providers, HistoryLimits historyLimits);
    // With an existing history. Transaction identifiers still start at 1, whatever the entries carry.
    EditorStore(Scene scene, ElementProviders providers, SceneHistory history);

    EditorStore(const EditorStore&) = delete;
    EditorStore& operator=(const EditorStore&) = delete;

    // +1 each time the committed scene changes.
    StoreRevision committedRevision() const { return committedRevision_; }
    // +1 each time the published gesture preview changes, appears or disappears.
    StoreRevision previewRevision() const { return previewRevision_; }
    // +1 each time an undoable edit, an undo or a redo reaches the committed scene.
    StoreRevision durableRevision() const { return durableRevision_; }
    // How many times the committed scene's linkage index has been built: at most once per committed scene.
    std::int64_t committedLinkageBuilds() const { return committedLinkageBuilds_; }

    const ElementProviders& providers() const { return providers_; }
    // The committed scene; gesture previews are not in it.
    const SceneSnapshot& snapshot() const { return scene_.snapshot(); }
    // Where the identifier stands in the committed scene, from the scene's own index.
    std::optional<std::size_t> committedPosition(const ElementID& id) const { return scene_.position(id); }
    // The committed scene's linkage index, built on first use after each change of the committed scene and
    // shared by the gesture repairs and whoever else reads the committed links.
    const SceneLinkage& committedLinkage();
    HistoryState historyState() const { return history_.state(); }
    const HistoryLimits& historyLimits() const { return history_.limits(); }
    // Absent without a gesture, and before the gesture's first successful update.
    std::optional<GesturePreview> gesturePreview() const;
    bool hasActiveGesture() const { return gesture_.has_value(); }

    EditorStoreObserverID addObserver(EditorStoreObserver observer);
    void removeObserver(EditorStoreObserverID id);

    // Runs the body over a transaction of the committed scene and commits it under the label. The new
    // transaction's identifier, or none when nothing changed or the capture keeps no history. Refused with
    // editDuringGesture and emptyLabel before the body runs.
    std::expected<std::optional<HistoryTransactionID>, PerformError>
    perform(const std::string& label, TransactionCapture capture, const TransactionBody& body);

    // Replays the top undo (redo) entry; when an identifier is expected, the top entry must carry it. A
    // replay that no longer fits the scene empties the history (diverged) unless only a version could not
    // rise (applicationFailed, history kept); the scene never changes on failure.
    std::expected<void, UndoRedoError> undo(std::optional<HistoryTransactionID> expecting = std::nullopt);
    std::expected<void, UndoRedoError> redo(std::optional<HistoryTransactionID> expecting = std::nullopt);

    // Installs a whole new scene: ends a running gesture and empties the history. The document is not
    // marked as changed.
    std::expected<void, EditorStoreError> replaceScene(Scene scene);

    // Live gestures. begin records the targets' committed states; each update submits the complete states
    // of all targets (any order) and publishes them with the arrows, shapes and labels that follow them;
    // commit records the final states as one undo step under the label, or nothing when nothing changed;
    // cancel discards the preview. A gesture that was begun ends with a commit or a cancel: meanwhile
    // perform, undo and redo are refused. After a failed commit the gesture and its preview stay.
    std::expected<void, GestureError> beginGesture(GestureID id, const std::string& label,
                                                   const std::vector<GestureTarget>& targets);
    std::expected<void, GestureOperationError> updateGesture(GestureID id, std::vector<ElementState> states);
    std::expected<std::optional<HistoryTransactionID>, GestureOperationError>
    commitGesture(GestureID id, std::vector<ElementState> states);
    std::expected<void, GestureOperationError> cancelGesture(GestureID id);

private:
    using StateMap = std::unordered_map<ElementID, ElementState>;

    // The revisions after a change of the committed scene: the committed one raised, the durable one
    // raised for an undoable step (else as it is), and the preview's raised when the change ends a gesture
    // that published one.
    struct RaisedRevisions {
        StoreRevision committed;
        StoreRevision durable;
        std::optional<StoreRevision> preview;
    };
    // How the history takes an undoable step: as a new entry, or moved from the top of one stack to the
    // other.
    enum class HistoryMove : std::uint8_t { record, undo, redo };

    // Delivers the events, in order, to the observers registered now.
    void notify(const std::vector<EditorStoreEvent>& events) const;
    std::expected<void, UndoRedoError> replay(HistoryDirection direction,
                                              std::optional<HistoryTransactionID> expecting);
    std::expected<void, UndoRedoError> resetHistoryAfterDivergence(SceneDeltaError error);
    // The revision after this one; revisionOverflow at the largest.
    static std::expected<StoreRevision, EditorStoreError> following(StoreRevision revision);
    // revisionOverflow before anything changes, the committed revision first.
    std::expected<RaisedRevisions, EditorStoreError> raisedRevisions(bool durable) const;
    std::expected<HistoryTransactionID, EditorStoreError> nextTransactionID() const;
    // The one road of every undoable step, an edit, a gesture's commit, an undo or a redo, once everything
    // is checked: the history takes the entry, the scene is installed, a running gesture ends, the
    // revisions rise and the observers hear of it.
    void landStep(const RaisedRevisions& revisions, Scene scene, HistoryMove move, HistoryTransaction entry);
    // The road of a change that leaves no undo step (an edit without history, a whole new scene): the
    // scene is installed, a running gesture ends, the history is emptied, and the observers hear of it.
    void landWithoutHistory(const RaisedRevisions& revisions, Scene scene);
    void installCommittedScene(Scene scene);

    // What update and commit go on with once the submitted states pass: the running session and the
    // states by identifier.
    struct CheckedGesture {
        GestureSession& session;
        StateMap states;
    };
    // The checks update and commit share.
    std::expected<CheckedGesture, GestureError> validateGestureStates(const std::vector<ElementState>& states,
                                                                      GestureID id);
    // Clears the session and publishes the disappearance of its preview, if it had one.
    std::expected<void, EditorStoreError> endGestureSession(const GestureSession& session);

    StoreRevision committedRevision_;
    StoreRevision previewRevision_;
    StoreRevision durableRevision_;
    Scene scene_;
    ElementProviders providers_;
    SceneHistory history_;
    std::optional<GestureSession> gesture_;
    // The last transaction identifier handed out; 0 before the first.
    std::uint64_t nextTransactionRawValue_ = 0;
    EditorStoreObservers observers_;
    std::optional<SceneLinkage> committedLinkageCache_;
    std::int64_t committedLinkageBuilds_ = 0;
    OwningThread thread_;
};

} // namespace vantiro
