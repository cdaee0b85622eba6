/*
 * Works out, for each source, a fresh identity, a fractional key and an insertion position,
 * without touching the store. Identities for the whole set are made first, so that copies can
 * refer to one another whatever their order. Each source is then checked against the snapshot and
 * keyed between its neighbours there. Positions assume that the copies are inserted one by one in
 * plan order. The first error abandons the whole plan.
 */
#include "DrawEditor/Actions/SelectionEditPlanner.hpp"

#include "DrawModel/Relationships/BoundTextLink.hpp"
#include "DrawModel/Relationships/SceneLinkage.hpp"
#include "DrawModel/Relationships/Transfer/SceneTransferGraph.hpp"
#include "Platform/Expected.hpp"

#include <optional>
#include <unordered_set>

namespace vantiro {

namespace SelectionEditPlanner {

namespace {
// Compares only the identifier found at the recorded position, so an element that was edited but
// not moved still passes. The negative test comes first because the cast to an unsigned type would
// turn -1 into a huge index.
std::expected<void, SelectionEditError> checkNotStale(const ElementState& source,
                                                      const SceneSnapshot& snapshot) {
    const std::int64_t position = source.position;
    if (position < 0 || static_cast<std::size_t>(position) >= snapshot.elements.size() ||
        !(snapshot.elements[static_cast<std::size_t>(position)].id() == source.element.id()))
        return std::unexpected(SelectionEditErrorKind::staleTarget(source.element.id()));
    return {};
}

// Null when the position lies outside the list or the element has no key. The position above the
// topmost element therefore gives null, which is handed to FractionalIndex::between as the missing
// upper neighbour. The pointer refers into the snapshot and is valid only as long as that is.
const FractionalIndex* keyAt(const SceneSnapshot& snapshot, std::int64_t position) {
    if (position < 0 || static_cast<std::size_t>(position) >= snapshot.elements.size())
        return nullptr;
    const std::optional<FractionalIndex>& index =
        snapshot.elements[static_cast<std::size_t>(position)].common().index;
    return index ? &*index : nullptr;
}

std::vector<Element> sourceElements(const std::vector<ElementState>& sources) {
    std::vector<Element> elements;
    elements.reserve(sources.size());
    for (const ElementState& source : sources)
        elements.push_back(source.element);
    return elements;
}

// Where the copy of a container goes: above its label when the label is copied too and lies directly
// above it. The scene is indexed only when some source holds a label at all.
class LabelAnchors {
public:
    LabelAnchors(const SceneSnapshot& snapshot, const std::vector<ElementState>& sources)
        : snapshot_(snapshot) {
        for (const ElementState& source : sources)
            sourceIDs_.insert(source.element.id());
    }

    // Expects a source that has passed checkNotStale, since its position is used without a test
    // for negative values. The result is the source's position or the one directly above it.
    std::int64_t anchor(const ElementState& source) {
        const std::int64_t above = source.position + 1;
        if (static_cast<std::size_t>(above) >= snapshot_.elements.size())
            return source.position;
        const Element& next = snapshot_.elements[static_cast<std::size_t>(above)];
        const TextElement* text = next.kind().asText();
        // Cheap tests on the neighbour alone come first, so a scene without such a label never
        // pays for the index below.
        if (text == nullptr || !sourceIDs_.contains(next.id()) || text->containerID() != source.element.id())
            return source.position;
        if (!linkage_)
            linkage_.emplace(snapshot_);
        const std::optional<Element> label = BoundTextLink::boundText(source.element, *linkage_);
        // A text can name this container without being the label the container resolves to, so the
        // neighbour must also match the resolved label.
        return label && label->id() == next.id() ? above : source.position;
    }

private:
    const SceneSnapshot& snapshot_;
    std::unordered_set<ElementID> sourceIDs_;
    std::optional<SceneLinkage> linkage_;
};
} // namespace

std::expected<std::vector<PlannedGraphCopy>, SelectionEditError>
planGraphCopies(const std::vector<ElementState>& sources, const SceneSnapshot& snapshot,
                const ElementProviders& providers, Vector offset) {
    const std::vector<Element> elements = sourceElements(sources);
    const SceneTransferIdentities identities =
        VANTIRO_TRY(SceneTransferGraph::identities(elements, providers));
    LabelAnchors anchors(snapshot, sources);
    std::vector<PlannedGraphCopy> plan;
    plan.reserve(sources.size());
    // The anchor and key of the last copy. Two copies can share an anchor when a container is
    // followed by its label, and the second must then be keyed above the first instead of above
    // the anchor.
    std::optional<std::int64_t> previousAnchor;
    std::optional<FractionalIndex> previousKey;
    for (const ElementState& source : sources) {
        VANTIRO_TRY(checkNotStale(source, snapshot));
        const std::int64_t anchor = anchors.anchor(source);
        // With container C at 4 and its label L at 5, both anchors are 5. The copy of C is keyed
        // between positions 5 and 6, and the copy of L between the copy of C and position 6.
        // Taking the key at 5 again would give both copies the same bounds.
        const FractionalIndex* lower =
            previousAnchor == anchor && previousKey ? &*previousKey : keyAt(snapshot, anchor);
        const FractionalIndex* upper = keyAt(snapshot, anchor + 1);
        FractionalIndex key = VANTIRO_TRY(FractionalIndex::between(lower, upper));
        Element copy =
            VANTIRO_TRY(SceneTransferGraph::remap(source.element, identities, key, offset, providers));
        // The anchor counts in the unchanged snapshot, so the copies already planned are added.
        // For C at 4 and L at 5 this gives 5 + 0 + 1 = 6 and 5 + 1 + 1 = 7.
        const std::int64_t position = anchor + static_cast<std::int64_t>(plan.size()) + 1;
        plan.push_back(PlannedGraphCopy{source.element.id(), std::move(copy), position});
        previousAnchor = anchor;
        // Moved only here because remap above still needs the key.
        previousKey = std::move(key);
    }
    return plan;
}

std::expected<std::vector<PlannedElementCopy>, SelectionEditError>
planElementCopies(const std::vector<ElementState>& sources, const SceneSnapshot& snapshot,
                  const ElementProviders& providers) {
    const std::vector<Element> elements = sourceElements(sources);
    const SceneTransferIdentities identities =
        VANTIRO_TRY(SceneTransferGraph::identities(elements, providers));
    std::vector<PlannedElementCopy> plan;
    plan.reserve(sources.size());
    for (const ElementState& source : sources) {
        VANTIRO_TRY(checkNotStale(source, snapshot));
        // No previous key is carried along: each source has its own position, so no two copies
        // share a gap.
        FractionalIndex key = VANTIRO_TRY(
            FractionalIndex::between(keyAt(snapshot, source.position), keyAt(snapshot, source.position + 1)));
        ElementCopyTemplate copyTemplate = VANTIRO_TRY(
            ElementCopyTemplate::make(source.element, std::move(key), identities.elementIDs, providers));
        // Sources at 2 and 5 give 3 and 7, as the first copy pushes everything above it up by one.
        const std::int64_t position = source.position + static_cast<std::int64_t>(plan.size()) + 1;
        plan.push_back(PlannedElementCopy{std::move(copyTemplate), position});
    }
    return plan;
}

} // namespace SelectionEditPlanner

} // namespace vantiro
