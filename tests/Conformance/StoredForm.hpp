// What a save followed by a load gives back for an element. The file format has no place for a few
// things the model holds: a line's or arrow's last committed point is not written, its line or arrow flag
// is always written, the unknown keys of a line, arrow, text or stroke come back in its payload, and an
// element of an unknown type is read back as the object that was written. Everything else must come back
// equal, unknown keys included.
#pragma once

#include "SceneChecks.hpp"

#include "DrawModel/Element/Element.hpp"
#include "DrawModel/Scene/SceneSnapshot.hpp"

namespace vantiro {

namespace Conformance::StoredForm {

// The element as a save and a load should return it; unknown-type elements are left as they are (their
// stored object is compared separately).
Element expected(const Element& element);

// The snapshot with every element in its stored form.
SceneSnapshot expected(const SceneSnapshot& snapshot);

// Writes the element through the element codec, reads it back, and holds the result against the
// expected stored form; a second trip must give back the first exactly, and reading what the system wrote
// must need no repair. A line or arrow beyond the linear extent a file holds must read back as the deleted
// stub with its one repair instead.
void elementRoundTrip(const Element& element, std::size_t index, Violations& out);

// The first way in which a loaded snapshot differs from the stored form of the saved one, empty when
// it does not.
std::string roundTripDifference(const SceneSnapshot& saved, const SceneSnapshot& loaded);

// One line of stored JSON for messages.
std::string describe(const Element& element);

} // namespace Conformance::StoredForm

} // namespace vantiro
