// Plans copies of selected elements with fresh identities, each placed directly above its source. The
// Duplicate command inserts finished graph copies (moved by the duplicate offset, references among the
// copied set pointing at the copies); the option-drag copy of the selection gesture takes element copy
// templates that its drag moves. Planning changes nothing; a source that is no longer where it was read
// is refused.
#pragma once

#include "DrawEditor/Actions/SelectionEditError.hpp"
#include "DrawGeometry/Vector.hpp"
#include "DrawModel/Element/Copy/ElementCopyTemplate.hpp"
#include "DrawModel/Scene/ElementState.hpp"
#include "DrawModel/Scene/SceneSnapshot.hpp"
#include "DrawModel/Values/ElementProviders.hpp"

#include <cstdint>
#include <expected>
#include <vector>

namespace vantiro {

struct PlannedElementCopy {
    ElementCopyTemplate copyTemplate;
    // Where the copy is inserted in the element list.
    std::int64_t position = 0;

    bool operator==(const PlannedElementCopy&) const = default;
};

struct PlannedGraphCopy {
    ElementID sourceID;
    Element element;
    std::int64_t position = 0;

    bool operator==(const PlannedGraphCopy&) const = default;
};

namespace SelectionEditPlanner {

// The sources in ascending position order, as elementsWithIDs gives them; the plans in the same order.
// A container whose label is copied with it and lies directly above it gets its copy above that label,
// so a container C with label L becomes C, L, C', L'.
std::expected<std::vector<PlannedGraphCopy>, SelectionEditError>
planGraphCopies(const std::vector<ElementState>& sources, const SceneSnapshot& snapshot,
                const ElementProviders& providers, Vector offset);

// Each copy directly above its own source, labels not considered.
std::expected<std::vector<PlannedElementCopy>, SelectionEditError>
planElementCopies(const std::vector<ElementState>& sources, const SceneSnapshot& snapshot,
                  const ElementProviders& providers);

} // namespace SelectionEditPlanner

} // namespace vantiro
