// The metadata refresh of the scene delta: installing a recorded state always raises the version above the
// element in place, so that every cache keyed by version sees the change.
#pragma once

#include "DrawModel/EditorStore/SceneDeltaError.hpp"
#include "DrawModel/Element/Element.hpp"
#include "DrawModel/Values/ElementProviders.hpp"

#include <expected>

namespace vantiro {

namespace ElementEdits {

// `toInstall` carrying the version of `inPlace` + 1, a fresh nonce and the time (nonce first). There is no
// no-op test: the version always rises. An unsupported element to install comes back unchanged.
std::expected<Element, SceneDeltaError> successor(const Element& inPlace, const Element& toInstall,
                                                  const ElementProviders& providers);
std::expected<Element, SceneDeltaError> successor(const Element& element, const ElementProviders& providers);

} // namespace ElementEdits

} // namespace vantiro
