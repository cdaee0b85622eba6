/*
 * Keeps a snapshot with two derived tables: the list position of each identifier, and the
 * ascending positions of the elements that are not deleted. A change checks its input, obtains the
 * next revision, edits the snapshot, brings tables and order keys in line and stores the revision
 * last; one that alters nothing returns early with the revision unchanged. An insertion below the
 * top leaves the identifier table partly out of date, and positionsStaleFrom_ marks the lowest
 * position from which entries may be wrong. Lookups allow for that mark, while replace and
 * setDeleted settle the table first.
 */
#include "DrawModel/Scene/Scene.hpp"

#include "DrawModel/Element/Edits/CommonEdits.hpp"
#include "DrawModel/FractionalIndex/FractionalIndexAlgebra.hpp"
#include "DrawModel/Ordering/OrderKeyRepair.hpp"
#include "DrawModel/Scene/detail/SharedStorage.hpp"
#include "Platform/Expected.hpp"

#include <algorithm>
#include <span>
#include <utility>

namespace vantiro {

namespace {

template <class Elements> ScenePositionIndex positionsOf(const Elements& elements) {
    ScenePositionIndex positions(elements.size());
    std::size_t i = 0;
    for (const Element& element : elements)
        positions.set(element.id(), i++);
    return positions;
}

template <class Elements> std::vector<ElementID> visibleIDsOf(const Elements& elements) {
    std::vector<ElementID> ids;
    for (const Element& element : elements)
        if (!element.common().isDeleted)
            ids.push_back(element.id());
    return ids;
}

// The result is ascending, which the binary searches in insert and updateVisibility depend on. For
// A, a deleted B and C it is 0, 2.
std::vector<std::size_t> visiblePositionsOf(const ElementList& elements) {
    std::vector<std::size_t> positions;
    positions.reserve(elements.size());
    std::size_t i = 0;
    for (const Element& element : elements) {
        if (!element.common().isDeleted)
            positions.push_back(i);
        ++i;
    }
    return positions;
}

// Rewrites the entries of the elements from the position up.
void reindexFrom(ScenePositionIndex& positions, const ElementList& elements, std::size_t from) {
    // Entries below the starting position are not looked at, so they must already be right.
    for (std::size_t i = from; i < elements.size(); ++i)
        positions.set(elements[i].id(), i);
}

// The pointer leads to the key inside the element, so it must not be used once that element has
// been replaced in the list.
const FractionalIndex* keyOf(const Element& element) {
    const std::optional<FractionalIndex>& index = element.common().index;
    return index ? &*index : nullptr;
}

// Gives the elements at the positions (ascending) keys that fit their neighbours, falling back to the
// repair of the whole list when a key cannot be made. A span, so that the edit of one element, which every
// element of a bulk edit is, allocates nothing here.
void assignKeysAround(ElementList& elements, std::span<const std::size_t> positions,
                      const ClockProvider& clock, const RandomProvider& random) {
    bool failed = false;
    // Going upward lets each element see the key its lower neighbour was just given; the upper
    // neighbour may still hold its old one.
    for (std::size_t p : positions) {
        // A missing neighbour and a neighbour without a key both give null, which leaves that side
        // open.
        const FractionalIndex* lower = p > 0 ? keyOf(elements[p - 1]) : nullptr;
        const FractionalIndex* upper = p + 1 < elements.size() ? keyOf(elements[p + 1]) : nullptr;
        const Element& element = elements[p];
        const FractionalIndex* key = keyOf(element);
        // The key must lie strictly between its neighbours, so one equal to either of them is
        // replaced as well.
        if (key != nullptr && FractionalIndexAlgebra::isValidOrderKey(key->rawValue()) &&
            (lower == nullptr || *lower < *key) && (upper == nullptr || *key < *upper))
            continue;
        auto fitting = FractionalIndex::between(lower, upper);
        if (!fitting) {
            failed = true;
            break;
        }
        // The new element is built completely before it is stored, because the source element and
        // the bounds are read straight from the list.
        auto rekeyed = ElementMutation::reindex(element, std::move(*fitting), clock, random);
        if (!rekeyed) {
            failed = true;
            break;
        }
        elements.set(p, std::move(*rekeyed));
    }
    if (!failed)
        return;

    // A neighbour's key is unusable, or an element cannot take a new version: repair the whole list as
    // it stands now. Only re-keyed elements are written back, so untouched chunks stay shared.
    const std::vector<Element> list = elements.toVector();
    const SceneOrdering::KeyAssignment assignment = SceneOrdering::repairInvalidIndices(list, clock, random);
    // The report names positions in the copied list, which match those in the scene's list because
    // a repair changes keys and not places.
    for (const SceneOrdering::RekeyedElement& rekeyed : assignment.report)
        elements.set(rekeyed.position, assignment.elements[rekeyed.position]);
}

} // namespace

// Starts with an empty vector instead of a null pointer, because the members that use the visible
// positions dereference it.
Scene::Scene(DocumentSettings settings)
    : snapshot_{ElementList(), std::move(settings), JSONObject(), JSONObject()},
      visiblePositions_(std::make_shared<std::vector<std::size_t>>()) {}

// Takes the positions as they are, so they must describe this very list; the visible positions are
// derived here.
Scene::Scene(SceneSnapshot snapshot, ScenePositionIndex positions, SceneRevision revision)
    : snapshot_(std::move(snapshot)), revision_(revision), positionsByID_(std::move(positions)) {
    rebuildVisiblePositions();
}

std::expected<Scene, SceneMutationError> Scene::fromSnapshot(SceneSnapshot snapshot, SceneRevision revision) {
    // Checks for duplicates and builds the position table in the same pass. Unique identifiers are
    // what later lookups rest on; order keys are accepted here as they come.
    ScenePositionIndex positions(snapshot.elements.size());
    std::size_t i = 0;
    for (const Element& element : snapshot.elements)
        if (!positions.insertIfAbsent(element.id(), i++))
            return std::unexpected(SceneMutationError::duplicateID(element.id()));
    return Scene(std::move(snapshot), std::move(positions), revision);
}

SceneVisibleOrder Scene::visibleOrder() const {
    return SceneVisibleOrder(snapshot_.elements, *visiblePositions_);
}

ScenePositionIndex Scene::positionsByID() const {
    // As a const method this corrects a copy and leaves the scene's own table stale, so each call
    // repeats the work until the table is settled.
    if (positionsStaleFrom_ == noStale)
        return positionsByID_;
    ScenePositionIndex settled = positionsByID_;
    reindexFrom(settled, snapshot_.elements, positionsStaleFrom_);
    return settled;
}

std::optional<Element> Scene::element(const ElementID& id) const {
    const std::optional<std::size_t> found = position(id);
    if (!found)
        return std::nullopt;
    return snapshot_.elements[*found];
}

std::optional<std::size_t> Scene::position(const ElementID& id) const {
    const std::size_t* stored = positionsByID_.find(id);
    if (stored == nullptr)
        return std::nullopt;
    // The stored entry may be out of date, so it serves only as the starting point.
    return positionFrom(id, *stored);
}

std::optional<std::size_t> Scene::positionFrom(const ElementID& id, std::size_t stored) const {
    // An insertion lowers the mark to its own place if it is higher, so entries below the mark
    // have not moved. With X inserted at 1 into A, B, C, the mark is 1: A answers 0 at once, while
    // B, stored as 1, is searched from 1 upward and found at 2.
    if (stored < positionsStaleFrom_)
        return stored;
    // A stale entry: the insertions since it was written moved the element up by one each.
    const ElementList& elements = snapshot_.elements;
    for (std::size_t i = stored; i < elements.size(); ++i)
        if (elements[i].id() == id)
            return i;
    return std::nullopt;
}

void Scene::settlePositions() {
    if (positionsStaleFrom_ == noStale)
        return;
    // The mark is cleared only after the rewrite, which needs it as its starting point. From then
    // on each entry is the exact position.
    reindexFrom(positionsByID_, snapshot_.elements, positionsStaleFrom_);
    positionsStaleFrom_ = noStale;
}

// A hint may be outdated or out of range; a miss costs one comparison and then goes through the
// normal lookup.
std::optional<std::size_t> Scene::position(const ElementID& id, std::size_t hint) const {
    // Identifiers are unique within a scene, so a match at the hint is the element.
    if (hint < snapshot_.elements.size() && snapshot_.elements[hint].id() == id)
        return hint;
    return position(id);
}

std::vector<Element> Scene::visibleElements() const {
    std::vector<Element> elements;
    elements.reserve(visiblePositions_->size());
    for (std::size_t position : *visiblePositions_)
        elements.push_back(snapshot_.elements[position]);
    return elements;
}

// Reads only the list passed in, not the scene's own elements or stale mark.
ScenePositionIndex Scene::makePositionsByID(const ElementList& elements) {
    return positionsOf(elements);
}
ScenePositionIndex Scene::makePositionsByID(const std::vector<Element>& elements) {
    return positionsOf(elements);
}
std::vector<ElementID> Scene::makeVisibleOrder(const ElementList& elements) {
    return visibleIDsOf(elements);
}
std::vector<ElementID> Scene::makeVisibleOrder(const std::vector<Element>& elements) {
    return visibleIDsOf(elements);
}

std::expected<void, SceneMutationError> Scene::insert(Element element, std::optional<std::int64_t> position,
                                                      const ElementProviders& providers) {
    // Needs no settled table: a stale entry has a wrong position, but its identifier is still
    // present.
    if (positionsByID_.contains(element.id()))
        return std::unexpected(SceneMutationError::duplicateID(element.id()));
    const auto count = static_cast<std::int64_t>(snapshot_.elements.size());
    // Without a position the element goes on top. A scene of three accepts 0 to 3, and refuses -1
    // and 4.
    const std::int64_t p = position.value_or(count);
    if (p < 0 || p > count)
        return std::unexpected(SceneMutationError::invalidPosition(p));
    // Obtained before anything is changed, so running out of revisions leaves the scene as it was.
    const SceneRevision next = VANTIRO_TRY(nextRevision());

    const auto at = static_cast<std::size_t>(p);
    // Read now because the element is moved into the list below; the table entry is written before
    // that move for the same reason.
    const bool visible = !element.common().isDeleted;
    ElementList& elements = snapshot_.elements;
    if (p == count) {
        positionsByID_.set(element.id(), at);
        elements.push_back(std::move(element));
        // The new position is higher than any listed one, so appending keeps the vector ascending.
        if (visible)
            ownVisiblePositions().push_back(at);
    } else {
        positionsByID_.set(element.id(), at);
        // Entries from here up are now one too low. Lowering the mark puts off their rewrite, so a
        // run of insertions does not rewrite the table each time.
        positionsStaleFrom_ = std::min(positionsStaleFrom_, at);
        elements.insert(at, std::move(element));
        std::vector<std::size_t>& positions = ownVisiblePositions();
        // Shifting comes before inserting, or the new entry would be raised too. With visible
        // positions 0, 2, 3 and a visible element inserted at 2, the shift gives 0, 3, 4 and the
        // insertion 0, 2, 3, 4.
        const auto above = std::lower_bound(positions.begin(), positions.end(), at);
        for (auto shifted = above; shifted != positions.end(); ++shifted)
            ++*shifted;
        if (visible)
            positions.insert(above, at);
    }
    // Runs once the element is in place, since its neighbours are read from the list. A key it
    // brought along stays if it fits there.
    assignKeysAround(snapshot_.elements, std::span(&at, 1), providers.clock, providers.random);
    revision_ = next;
    return {};
}

std::expected<void, SceneMutationError> Scene::replace(Element element, const ElementProviders& providers,
                                                       std::optional<std::size_t> hint) {
    settlePositions();
    const std::optional<std::size_t> found =
        hint ? this->position(element.id(), *hint) : this->position(element.id());
    if (!found)
        return std::unexpected(SceneMutationError::unknownID(element.id()));
    const std::size_t position = *found;
    const Element& current = snapshot_.elements[position];
    // Shared storage answers cheaply in the common case; the full comparison runs only for
    // separately stored elements.
    if (current.sharesStorage(element) || current == element)
        return {};
    const SceneRevision next = VANTIRO_TRY(nextRevision());

    // Must be read before the set below, because current refers to the list entry that is about to
    // be replaced.
    const bool visibilityChanged = current.common().isDeleted != element.common().isDeleted;
    const bool visible = !element.common().isDeleted;
    snapshot_.elements.set(position, std::move(element));
    if (visibilityChanged)
        updateVisibility(position, visible);
    // The replacement may bring a key that does not fit between its neighbours, so the key is
    // checked again.
    assignKeysAround(snapshot_.elements, std::span(&position, 1), providers.clock, providers.random);
    revision_ = next;
    return {};
}

std::expected<void, SceneDeletionError> Scene::setDeleted(const ElementID& id, bool isDeleted,
                                                          const ElementProviders& providers) {
    settlePositions();
    // Reads the table entry directly instead of going through position, which is right only
    // because the table was settled just before.
    const std::size_t* found = positionsByID_.find(id);
    if (found == nullptr)
        return std::unexpected(SceneMutationError::unknownID(id));
    const std::size_t position = *found;
    const Element& current = snapshot_.elements[position];
    Element edited =
        VANTIRO_TRY(ElementMutation::setDeleted(current, isDeleted, providers.clock, providers.random));
    if (edited.sharesStorage(current) || edited == current)
        return {};
    const SceneRevision next = VANTIRO_TRY(nextRevision());

    const bool visible = !edited.common().isDeleted;
    snapshot_.elements.set(position, std::move(edited));
    // Called even if the flag did not change, which is harmless because updateVisibility first
    // looks whether the position is listed.
    updateVisibility(position, visible);
    assignKeysAround(snapshot_.elements, std::span(&position, 1), providers.clock, providers.random);
    revision_ = next;
    return {};
}

std::expected<void, SceneDeletionError> Scene::deleteElement(const ElementID& id,
                                                             const ElementProviders& providers) {
    return setDeleted(id, true, providers);
}

std::expected<void, SceneDeletionError> Scene::undeleteElement(const ElementID& id,
                                                               const ElementProviders& providers) {
    return setDeleted(id, false, providers);
}

std::expected<void, SceneMutationError> Scene::updateSettings(DocumentSettings settings) {
    if (settings == snapshot_.settings)
        return {};
    const SceneRevision next = VANTIRO_TRY(nextRevision());
    snapshot_.settings = std::move(settings);
    revision_ = next;
    return {};
}

std::expected<void, SceneMutationError> Scene::setFile(std::optional<JSONValue> value,
                                                       const std::string& id) {
    if (id.empty())
        return std::unexpected(SceneMutationError::emptyFileKey());
    const JSONValue* stored = snapshot_.files[id];
    // With a value, nothing changes if an equal one is stored; without a value, which asks for
    // removal, nothing changes if none is stored.
    if (value ? (stored != nullptr && *stored == *value) : stored == nullptr)
        return {};
    const SceneRevision next = VANTIRO_TRY(nextRevision());
    snapshot_.files.setValue(std::move(value), id);
    revision_ = next;
    return {};
}

std::expected<void, SceneMutationError> Scene::replaceContents(std::vector<Element> elements,
                                                               DocumentSettings settings, JSONObject files) {
    const ElementList& current = snapshot_.elements;
    // A replay usually keeps every element in its place: then the identifiers are known to be unique and
    // the index stays as it is.
    bool samePlaces = elements.size() == current.size();
    for (std::size_t i = 0; samePlaces && i < elements.size(); ++i)
        samePlaces = elements[i].id() == current[i].id();
    // Filled only when the identifiers or their order differ, and then checks uniqueness along the
    // way.
    std::optional<ScenePositionIndex> positions;
    if (!samePlaces) {
        positions.emplace(elements.size());
        for (std::size_t i = 0; i < elements.size(); ++i) {
            if (positions->contains(elements[i].id()))
                return std::unexpected(SceneMutationError::duplicateID(elements[i].id()));
            positions->set(elements[i].id(), i);
        }
    }
    // Unlike insert and replace, this does not repair keys: a list with a bad key order is refused
    // before anything is changed.
    if (!SceneOrdering::hasValidIndexOrder(elements))
        return std::unexpected(SceneMutationError::invalidElementOrder());

    // Elements can be equal only in the same places, so a moved or resized list skips the
    // comparison.
    bool sameElements = samePlaces;
    for (std::size_t i = 0; sameElements && i < elements.size(); ++i)
        sameElements = elements[i].sharesStorage(current[i]) || elements[i] == current[i];
    if (sameElements && settings == snapshot_.settings && files == snapshot_.files)
        return {};
    const SceneRevision next = VANTIRO_TRY(nextRevision());

    // With the identifiers in their old places, the position table and its stale mark both remain
    // valid and are not touched.
    if (samePlaces) {
        // Keep the chunks that did not change shared with the scene's other copies.
        bool visibilityChanged = false;
        for (std::size_t i = 0; i < elements.size(); ++i) {
            if (elements[i].sharesStorage(current[i]))
                continue;
            // The old flag must be read before the set below, since current is the very list being
            // changed and would then show the new element.
            visibilityChanged =
                visibilityChanged || elements[i].common().isDeleted != current[i].common().isDeleted;
            snapshot_.elements.set(i, std::move(elements[i]));
        }
        if (visibilityChanged)
            rebuildVisiblePositions();
    } else {
        // The table was filled above exactly when the places differ, so it has a value here.
        installList(ElementList(std::move(elements)), std::move(*positions));
    }
    snapshot_.settings = std::move(settings);
    snapshot_.files = std::move(files);
    revision_ = next;
    return {};
}

std::expected<SceneRevision, SceneMutationError> Scene::nextRevision() const {
    // A revision without a successor becomes an error, so the number cannot wrap round and repeat
    // an earlier one.
    const std::optional<SceneRevision> next = revision_.next();
    if (!next)
        return std::unexpected(SceneMutationError::revisionOverflow());
    return *next;
}

// Expects the positions in ascending order. It changes keys only and leaves the revision to the
// caller.
void Scene::assignIndicesAround(const std::vector<std::size_t>& positions, const ClockProvider& clock,
                                const RandomProvider& random) {
    assignKeysAround(snapshot_.elements, positions, clock, random);
}

std::vector<std::size_t>& Scene::ownVisiblePositions() {
    // Copies of a scene share this vector, so it is duplicated before the first write; otherwise
    // the change would show in the other copies too.
    if (!detail::SharedStorage::ownedAlone(visiblePositions_))
        visiblePositions_ = std::make_shared<std::vector<std::size_t>>(*visiblePositions_);
    return *visiblePositions_;
}

void Scene::rebuildVisiblePositions() {
    // Makes a new vector instead of refilling the old one, which other copies of the scene may
    // still hold.
    visiblePositions_ = std::make_shared<std::vector<std::size_t>>(visiblePositionsOf(snapshot_.elements));
}

void Scene::updateVisibility(std::size_t position, bool visible) {
    std::vector<std::size_t>& positions = ownVisiblePositions();
    // Finds the entry or the place where it belongs. In 0, 2, 5, hiding 2 leaves 0, 5, and showing
    // it again inserts it before 5.
    const auto at = std::lower_bound(positions.begin(), positions.end(), position);
    const bool listed = at != positions.end() && *at == position;
    if (visible && !listed)
        positions.insert(at, position);
    else if (!visible && listed)
        positions.erase(at);
}

void Scene::installList(ElementList elements, ScenePositionIndex positions) {
    snapshot_.elements = std::move(elements);
    positionsByID_ = std::move(positions);
    // The new table was built from the new list, so no entry is stale; a mark left from the old
    // list would cause needless searches.
    positionsStaleFrom_ = noStale;
    // Has to follow the assignment of the list, from which it reads the deleted flags.
    rebuildVisiblePositions();
}

} // namespace vantiro
