/*
 * Prepares an element for installing by giving a copy of it fresh edit metadata; its other content
 * stays as recorded.
 */
#include "DrawModel/EditorStore/Delta/ElementSuccessor.hpp"

#include <cstdint>
#include <limits>

namespace vantiro {

namespace ElementEdits {

std::expected<Element, SceneDeltaError> successor(const Element& inPlace, const Element& toInstall,
                                                  const ElementProviders& providers) {
    if (toInstall.kind().which() == ElementKind::Case::unsupported)
        return toInstall;
    // The version comes from the element in place: putting back a state recorded at version 3 over
    // version 7 gives 8, not 4.
    const std::int64_t version = inPlace.common().version;
    // Tested before the addition, because signed overflow is undefined.
    if (version == std::numeric_limits<std::int64_t>::max())
        return std::unexpected(SceneDeltaError::metadataOverflow(toInstall.id()));
    ElementCommon common = toInstall.common();
    common.version = version + 1;
    common.versionNonce = providers.random.nextInt();
    common.updated = providers.clock.now();
    return toInstall.withCommon(std::move(common));
}

// Refreshes an element over itself, so its own version rises by one.
std::expected<Element, SceneDeltaError> successor(const Element& element, const ElementProviders& providers) {
    return successor(element, element, providers);
}

} // namespace ElementEdits

} // namespace vantiro
