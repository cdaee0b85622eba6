// Writes the stored keys of a line or arrow, of one binding, and of a triangle, which files carry as a
// closed line marked in its custom data. The element writer lays these keys over the kept unknown keys
// and under the common keys.
#pragma once

#include "DrawGeometry/Size.hpp"
#include "DrawModel/Element/Payloads/LinearElement.hpp"
#include "DrawPersistence/Elements/StoredJSON.hpp"

#include <optional>

namespace vantiro {

namespace LinearFieldsWriter {

// "points", "startArrowhead", "endArrowhead", "startBinding", "endBinding", then "polygon" for a line or
// "elbowed" for an arrow (the flag kept in the payload's extra properties, false when it is not a
// boolean there).
void appendLinearKeys(StoredJSON::Members& members, const LinearElement& linear);

// Null without a binding; otherwise the written binding keys over the binding's own unknown keys.
JSONValue binding(const std::optional<ElementBinding>& binding);

// The triangle outline (w/2, 0), (w, h), (0, h) closed by its first vertex, "polygon" true, and null
// bindings and arrowheads.
void appendTriangleKeys(StoredJSON::Members& members, Size frameSize);

} // namespace LinearFieldsWriter

} // namespace vantiro
