// Turns a fragment into a plan for pasting it into a scene: the fragment's bounds (from which the editor
// centres the paste), the copies on top of the z-order with fresh identities and the translation applied,
// and for each embedded file whether it is inserted or already there. Planning changes nothing.
#pragma once

#include "DrawGeometry/Rect.hpp"
#include "DrawGeometry/Vector.hpp"
#include "DrawModel/JSON/JSONValue.hpp"
#include "DrawModel/Relationships/Transfer/SceneTransferAssetPlan.hpp"
#include "DrawModel/Relationships/Transfer/SceneTransferError.hpp"
#include "DrawModel/Relationships/Transfer/SceneTransferFragment.hpp"
#include "DrawModel/Relationships/Transfer/SceneTransferPlan.hpp"
#include "DrawModel/Scene/SceneSnapshot.hpp"
#include "DrawModel/Values/ElementProviders.hpp"

#include <expected>
#include <optional>
#include <vector>

namespace vantiro {

namespace SceneTransferPlanner {

// The union of the elements' scene bounds. An element whose bounds cannot be computed, or an unsupported
// one without bounds, contributes its stored frame, so no element fails the whole; a union that overflows
// starts again from the element at hand. None for a fragment without elements.
std::optional<Rect> bounds(const SceneTransferFragment& fragment);

// Identities first; then, element by element, the next order key above the scene's top key (deleted or
// not) and the copy; the files last. All or nothing: the first failure ends the plan.
std::expected<SceneTransferPlan, SceneTransferError> plan(const SceneTransferFragment& fragment,
                                                          const SceneSnapshot& into, Vector translation,
                                                          const ElementProviders& providers);

// One plan per file in ascending identifier order: insert when the scene lacks the identifier, reuse
// when it holds an equal value, and conflictingAsset of the smallest identifier holding a different one.
std::expected<std::vector<SceneTransferAssetPlan>, SceneTransferError> assetPlans(const JSONObject& files,
                                                                                  const SceneSnapshot& in);

} // namespace SceneTransferPlanner

} // namespace vantiro
