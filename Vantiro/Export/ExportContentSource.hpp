// What a window exports: its document's committed snapshot (a live gesture's preview left out) and its
// session's selection. Both are read on the main thread, once per export, as value copies.
#pragma once

#include "DrawModel/Scene/SceneSnapshot.hpp"
#include "DrawModel/Values/ElementID.hpp"

#include <functional>
#include <unordered_set>

namespace vantiro {

struct ExportContentSource {
    std::function<SceneSnapshot()> snapshot;
    std::function<std::unordered_set<ElementID>()> selectedIDs;
};

} // namespace vantiro
