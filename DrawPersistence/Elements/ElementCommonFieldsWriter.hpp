// Writes the common keys of an element, the top layer of a written element object: every key the system
// understands comes from the model and replaces a kept unknown key of the same name. Integers that have
// no exact double value cannot be stored faithfully and fail the write at their location.
#pragma once

#include "DrawGeometry/Point.hpp"
#include "DrawModel/Element/Element.hpp"
#include "DrawPersistence/Codec/ExcalidrawCodecError.hpp"
#include "DrawPersistence/Elements/StoredJSON.hpp"

#include <cstddef>
#include <expected>
#include <string_view>

namespace vantiro {

namespace ElementCommonFieldsWriter {

// The 26 common keys in their fixed order, then "customData" when it is written; `type` is the written
// element type and `position` the stored "x" and "y". Fails with integerNotExactlyRepresentable at
// ["elements", index, key] for the first failing integer.
std::expected<void, ExcalidrawCodecError> appendCommonKeys(StoredJSON::Members& members,
                                                           const Element& element, std::string_view type,
                                                           Point position, std::size_t index);

} // namespace ElementCommonFieldsWriter

} // namespace vantiro
