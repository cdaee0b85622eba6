// A scene's elements in z-order, first drawn first (bottom), deleted ones included. A value whose storage
// is shared between copies (see ChunkedList): snapshots, scenes and the linkage index share one list.
#pragma once

#include "DrawModel/Element/Element.hpp"
#include "DrawModel/Scene/detail/ChunkedList.hpp"

namespace vantiro {

using ElementList = ChunkedList<Element>;

} // namespace vantiro
