// What loading a generated document must give, worked out from the stored objects the generator wrote
// and the format's field tables, without the codec: field by field, every element's identity, order key,
// position and size (lines, arrows and strokes with their points made relative to the bounds of the
// points), angle, style, stamps, lock and deletion, groups, back-references, bindings, container, text
// and ink, custom data and link, unknown keys where the kind keeps them, and an element of an unknown type
// whole; and the document's settings, files and unknown keys.
#pragma once

#include "SceneChecks.hpp"
#include "SceneGenerator.hpp"

#include "DrawModel/Scene/SceneSnapshot.hpp"

namespace vantiro {

namespace Conformance::LoadedForm {

// A damaged document may have its identifiers and order keys repaired on load; those two are then left
// to the checks of the restore.
void compare(const GeneratedDocument& document, const SceneSnapshot& loaded, bool damaged, Violations& out);

} // namespace Conformance::LoadedForm

} // namespace vantiro
