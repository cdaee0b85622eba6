// The array position of every element identifier of a scene, deleted elements included. Shared between
// copies of the scene like its element list (see ShardedMap), so that copying a scene copies no entries
// and adding one element copies only a small shard.
#pragma once

#include "DrawModel/Scene/detail/ShardedMap.hpp"
#include "DrawModel/Values/ElementID.hpp"

#include <cstddef>

namespace vantiro {

using ScenePositionIndex = ShardedMap<ElementID, std::size_t>;

} // namespace vantiro
