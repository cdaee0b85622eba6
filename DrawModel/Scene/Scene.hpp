// The editable form of a drawing: a snapshot together with a revision counter, an index from element
// identifier to array position and the visible (not deleted) order. The store owns the committed scene
// and each transaction changes a copy through the mutations here.
//
// Every mutation follows one rule: a call that changes nothing leaves the scene untouched, revision
// included; a failing call changes nothing either, since every check runs first; a call that changes
// something keeps the index and the visible order consistent with the element list, gives the touched
// elements order keys that fit their neighbours, and raises the revision by exactly one. A revision that
// would pass its largest value fails with revisionOverflow.
//
// Storage: the element list (ChunkedList), the position index (ShardedMap) and the visible positions are
// shared between copies, so copying a scene of any size copies a handful of pointers. The first write to
// a copy duplicates only what it touches: one chunk of 64 elements and the chunk table, one shard of the
// index and its table, and the visible positions (plain integers) when visibility changes. A scene that
// owns its storage alone is written in place, so a transaction's later edits cost no copies at all.
// Replacing an element leaves the index alone; appending adds one entry; a reorder and a replacement of
// the whole contents rebuild it, as their positions all change. An insertion below the top adds its own
// entry and leaves the entries above it stale rather than rewriting them all: elements only ever move up,
// so a lookup that meets a stale entry finds the element a few places above it, and the next mutation
// that looks an element up (or settlePositions) brings the stale part up to date once. A run of insertions
// thus costs one pass over the index, not one per insertion. The visible positions above an insertion are
// shifted in place, plain integers.
#pragma once

#include "DrawModel/Element/Element.hpp"
#include "DrawModel/JSON/JSONValue.hpp"
#include "DrawModel/Ordering/ZOrderMoves.hpp"
#include "DrawModel/Scene/DocumentSettings.hpp"
#include "DrawModel/Scene/ElementList.hpp"
#include "DrawModel/Scene/SceneMutationError.hpp"
#include "DrawModel/Scene/ScenePositionIndex.hpp"
#include "DrawModel/Scene/SceneRevision.hpp"
#include "DrawModel/Scene/SceneSnapshot.hpp"
#include "DrawModel/Scene/SceneVisibleOrder.hpp"
#include "DrawModel/Values/ElementID.hpp"
#include "DrawModel/Values/ElementProviders.hpp"

#include <cstddef>
#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

namespace vantiro {

struct SceneRestoreResult;

class Scene {
public:
    // An empty scene with these settings at revision 0: a new document.
    explicit Scene(DocumentSettings settings);

    // A scene over a restored snapshot, with its index and visible order built from the list; the store's
    // restore starts at revision 0. Fails with duplicateID at the first identifier that repeats; keys are
    // not checked here (the restore repairs them before).
    static std::expected<Scene, SceneMutationError> fromSnapshot(SceneSnapshot snapshot,
                                                                 SceneRevision revision = SceneRevision{});

    // The scene a loaded document starts from (SceneRestore.hpp), built from the four parts of the stored
    // snapshot and the document's providers: identifiers for duplicates, the clock and random numbers for
    // the stamps of re-keyed elements. A stored document may repeat identifiers and carry missing, invalid
    // or out-of-order order keys; restore gives each repeated identifier a fresh one (the first occurrence
    // keeps it) and repairs the keys, reports each repair as a diagnostic and never fails: every stored
    // element survives, in its stored place.
    static SceneRestoreResult restore(std::vector<Element> elements, DocumentSettings settings,
                                      JSONObject files, JSONObject envelopeExtraProperties,
                                      const ElementProviders& providers);

    const SceneSnapshot& snapshot() const { return snapshot_; }
    SceneRevision revision() const { return revision_; }
    // The index as a plain rebuild would make it (shared with the scene unless entries are stale).
    ScenePositionIndex positionsByID() const;
    SceneVisibleOrder visibleOrder() const;

    std::optional<Element> element(const ElementID& id) const;
    std::optional<std::size_t> position(const ElementID& id) const;
    // The same, looking first at the position where the caller last saw the element: an edit of many
    // elements knows where each was, and finding it still there spares the lookup in the index.
    std::optional<std::size_t> position(const ElementID& id, std::size_t hint) const;
    // The not-deleted elements in z-order.
    std::vector<Element> visibleElements() const;

    // Identifier to index; where an identifier occurs twice the later index wins.
    static ScenePositionIndex makePositionsByID(const ElementList& elements);
    static ScenePositionIndex makePositionsByID(const std::vector<Element>& elements);
    // Identifiers of the elements that are not deleted, in list order.
    static std::vector<ElementID> makeVisibleOrder(const ElementList& elements);
    static std::vector<ElementID> makeVisibleOrder(const std::vector<Element>& elements);

    // Inserts at the position, or on top when none is given: duplicateID, then invalidPosition outside
    // 0 ... element count.
    std::expected<void, SceneMutationError> insert(Element element, std::optional<std::int64_t> position,
                                                   const ElementProviders& providers);

    // Brings index entries left stale by insertions below the top up to date. Lookups are right either
    // way; after this they no longer search. Changes nothing a caller can see, revision included.
    void settlePositions();

    // The element takes the place of its namesake: unknownID when there is none. hint: where the caller
    // last saw the namesake, tried first.
    std::expected<void, SceneMutationError> replace(Element element, const ElementProviders& providers,
                                                    std::optional<std::size_t> hint = std::nullopt);

    // Sets the deleted flag through the deletion edit: unknownID, then the edit's own error.
    std::expected<void, SceneDeletionError> setDeleted(const ElementID& id, bool isDeleted,
                                                       const ElementProviders& providers);
    std::expected<void, SceneDeletionError> deleteElement(const ElementID& id,
                                                          const ElementProviders& providers);
    std::expected<void, SceneDeletionError> undeleteElement(const ElementID& id,
                                                            const ElementProviders& providers);

    std::expected<void, SceneMutationError> updateSettings(DocumentSettings settings);

    // Stores the file value under the identifier, or removes the entry when no value is given. The store's
    // transaction checks keys and conflicting values before; an empty key is refused here as well.
    std::expected<void, SceneMutationError> setFile(std::optional<JSONValue> value, const std::string& id);

    // Installs a replayed change set: duplicateID at the first repeated identifier, then
    // invalidElementOrder unless every key is valid and the keys strictly increase. The envelope extras
    // stay the scene's own.
    std::expected<void, SceneMutationError> replaceContents(std::vector<Element> elements,
                                                            DocumentSettings settings, JSONObject files);

    // The z-order moves: unknownID for an identifier the scene lacks; nothing changes when nothing moves.
    // Otherwise the moved elements receive keys that fit their new places.
    std::expected<void, SceneMutationError> bringForward(const std::unordered_set<ElementID>& ids,
                                                         const ElementProviders& providers);
    std::expected<void, SceneMutationError> sendBackward(const std::unordered_set<ElementID>& ids,
                                                         const ElementProviders& providers);
    std::expected<void, SceneMutationError> bringToFront(const std::unordered_set<ElementID>& ids,
                                                         const ElementProviders& providers);
    std::expected<void, SceneMutationError> sendToBack(const std::unordered_set<ElementID>& ids,
                                                       const ElementProviders& providers);
    std::expected<void, SceneMutationError> reorder(const std::unordered_set<ElementID>& ids, bool forward,
                                                    SceneOrdering::Move move,
                                                    const ElementProviders& providers);

    // Installs a list that rearranges (and may have edited) the scene's elements, as the group formation
    // does: duplicateID at the first repeated identifier. The keys of the moved elements are repaired to
    // fit their new places; nothing changes when the repaired list equals the current one.
    std::expected<void, SceneMutationError> installRearranged(std::vector<Element> elements,
                                                              const std::unordered_set<ElementID>& moved,
                                                              const ClockProvider& clock,
                                                              const RandomProvider& random);

private:
    // Over a snapshot whose identifiers are unique, with its index already built.
    Scene(SceneSnapshot snapshot, ScenePositionIndex positions, SceneRevision revision);

    std::expected<SceneRevision, SceneMutationError> nextRevision() const;

    // Gives the elements at the positions (ascending) keys that fit their neighbours, falling back to the
    // repair of the whole list when a key cannot be made.
    void assignIndicesAround(const std::vector<std::size_t>& positions, const ClockProvider& clock,
                             const RandomProvider& random);

    // The position of the element the index lists at stored (or, when that entry is stale, above it).
    std::optional<std::size_t> positionFrom(const ElementID& id, std::size_t stored) const;

    std::vector<std::size_t>& ownVisiblePositions();
    void rebuildVisiblePositions();
    void updateVisibility(std::size_t position, bool visible);
    // Installs a whole new list with a fresh index and visible order.
    void installList(ElementList elements, ScenePositionIndex positions);

    SceneSnapshot snapshot_;
    SceneRevision revision_;
    ScenePositionIndex positionsByID_;
    // Entries for the elements from this position up may be stale (too low); none are when it is noStale.
    static constexpr std::size_t noStale = static_cast<std::size_t>(-1);
    std::size_t positionsStaleFrom_ = noStale;
    // Ascending positions of the not-deleted elements; shared between copies, copied on write.
    std::shared_ptr<std::vector<std::size_t>> visiblePositions_;
};

} // namespace vantiro
