// Fresh identities for the elements of a fragment, and the copy of one element onto them. Paste plans
// every element of a fragment through here; duplicate calls it directly, one copy per element with an
// order key and offset of its own choosing.
#pragma once

#include "DrawGeometry/Vector.hpp"
#include "DrawModel/Element/Element.hpp"
#include "DrawModel/FractionalIndex/FractionalIndex.hpp"
#include "DrawModel/Relationships/Transfer/SceneTransferError.hpp"
#include "DrawModel/Relationships/Transfer/SceneTransferIdentities.hpp"
#include "DrawModel/Values/ElementProviders.hpp"

#include <expected>
#include <optional>
#include <span>

namespace vantiro {

namespace SceneTransferGraph {

// One identifier per distinct element, in order of first appearance, then one per distinct group, in
// order of first appearance over the elements' group lists. Freshness is the provider's promise: nothing
// is tested against identifiers already in use. Fails with identityAllocationFailed when a new group
// identifier comes back empty.
std::expected<SceneTransferIdentities, SceneTransferError> identities(std::span<const Element> elements,
                                                                      const ElementProviders& providers);

// The copy of a source element under the new identities: moved by the translation, given the order key,
// with version 1, a fresh seed, nonce and time (drawn random, random, clock), not deleted, and with every
// reference to an element or group outside the identities cut. Fails with unmappedMember when the
// element itself has no new identifier, invalidDerivedGeometry when the moved frame (or the moved bounds
// of an unsupported element) is not finite, and invalidDetachedPayload when the payload cannot be rebuilt;
// the payload is checked after the providers were called.
std::expected<Element, SceneTransferError> remap(const Element& element,
                                                 const SceneTransferIdentities& identities,
                                                 std::optional<FractionalIndex> index, Vector translation,
                                                 const ClockProvider& clock, const RandomProvider& random);
std::expected<Element, SceneTransferError> remap(const Element& element,
                                                 const SceneTransferIdentities& identities,
                                                 std::optional<FractionalIndex> index, Vector translation,
                                                 const ElementProviders& providers);

} // namespace SceneTransferGraph

} // namespace vantiro
