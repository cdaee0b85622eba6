/*
 * Goes once over the elements and once over the files, and only then moves both into the fragment,
 * so a failed check builds nothing.
 */
#include "DrawModel/Relationships/Transfer/SceneTransferFragment.hpp"

#include <unordered_set>

namespace vantiro {

std::expected<SceneTransferFragment, SceneTransferError>
SceneTransferFragment::make(std::vector<Element> elements, JSONObject files) {
    if (elements.empty())
        return std::unexpected(SceneTransferError::emptyFragment());
    // Holds the identifiers met so far. The insertion below reports false for a repeat, so
    // elements A, B, A fail at the third.
    std::unordered_set<ElementID> seen;
    seen.reserve(elements.size());
    for (const Element& element : elements) {
        // A deleted element that repeats an identifier is reported as the repeat.
        if (!seen.insert(element.id()).second)
            return std::unexpected(SceneTransferError::duplicateMember(element.id()));
        if (element.common().isDeleted)
            return std::unexpected(SceneTransferError::deletedMember(element.id()));
    }
    for (const JSONObject::Member& member : files.members()) {
        if (member.key.empty())
            return std::unexpected(SceneTransferError::emptyAssetKey());
    }
    return SceneTransferFragment(std::move(elements), std::move(files));
}

} // namespace vantiro
