// What a paste must give, held against the fragment it comes from: every copy sits exactly at the
// translation with its size and angle, takes a fresh identifier, and points its bindings, back-references,
// container and frame at the copies of the elements they named (or at nothing, when those stayed
// behind); each group of the fragment becomes one new group that no element of the scene carried before.
#pragma once

#include "SceneChecks.hpp"

#include "DrawGeometry/Vector.hpp"
#include "DrawModel/Relationships/Transfer/SceneTransferFragment.hpp"
#include "DrawModel/Scene/SceneSnapshot.hpp"

#include <vector>

namespace vantiro {

namespace Conformance::PasteChecks {

// The copies, in fragment order, as planned for the target scene.
void copies(const SceneTransferFragment& fragment, const std::vector<Element>& copies,
            const SceneSnapshot& target, Vector translation, Violations& out);

} // namespace Conformance::PasteChecks

} // namespace vantiro
