// A document with more "elements" entries than the limit, refused for its count without building a tree
// or an element: a pass over the text that builds nothing checks that it parses and that every string and
// key is within the string limit, so that the count is the first error the whole read would meet (parse
// errors, then string lengths, then counts). Where the pass finds anything else, or cannot tell, the
// document is left to the whole read, which says what it is.
#pragma once

#include "DrawPersistence/Codec/ExcalidrawCodecError.hpp"
#include "DrawPersistence/Codec/ExcalidrawRestoreLimits.hpp"
#include "DrawPersistence/Document/ElementsArrayLayout.hpp"

#include <cstddef>
#include <optional>
#include <string_view>

namespace vantiro {

class Executor;

namespace ElementCountRefusal {

// The elementCount error for a text of this layout whose entries outnumber the limit, or nothing. The
// entries are checked in batches on up to `width` of the executor's threads.
std::optional<ExcalidrawCodecError> check(std::string_view bytes, const ElementsArrayLayout& layout,
                                          const ExcalidrawRestoreLimits& limits, std::size_t maximumDepth,
                                          Executor* executor, int width);

} // namespace ElementCountRefusal

} // namespace vantiro
