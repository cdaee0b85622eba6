// What a window exports: its document's committed snapshot (a live gesture's preview left out) and its
// session's selection, read on the main thread once per export as value copies; and the document's own
// file, which is never a destination.
#pragma once

#include "DrawModel/Scene/SceneSnapshot.hpp"
#include "DrawModel/Values/ElementID.hpp"

#include <functional>
#include <optional>
#include <string>
#include <unordered_set>

namespace vantiro {

struct ExportContentSource {
    std::function<SceneSnapshot()> snapshot;
    std::function<std::unordered_set<ElementID>()> selectedIDs;
    // None before the document's first save.
    std::function<std::optional<std::string>()> documentFile;
};

} // namespace vantiro
