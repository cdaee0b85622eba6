// How an element names an arrow: an entry of its back-references with the arrow's identifier and the
// type "arrow" exactly (plain text; "Arrow" or "text" entries do not count). Shared by both linkages so
// that they agree on it.
#pragma once

#include "DrawModel/Element/Element.hpp"
#include "DrawModel/Values/ElementID.hpp"

#include <vector>

namespace vantiro {

namespace ArrowNamers {

bool isArrowEntry(const BoundElement& entry);

bool names(const Element& element, const ElementID& arrow);

// The arrows the element's back-references name, each once, in order of first mention.
std::vector<ElementID> arrowIDsNamed(const Element& element);

} // namespace ArrowNamers

} // namespace vantiro
