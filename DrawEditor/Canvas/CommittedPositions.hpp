// Where each identifier of a committed snapshot stands in its element list: a hash index the canvas
// projection builds at most once per committed scene, so that the per-update work of a gesture (which
// committed elements the static layer hides, where the selected elements stand) costs lookups in the
// number of elements involved instead of a pass over the scene. Shares the snapshot's element storage
// and copies no identifier. Where an identifier repeats (no valid scene holds one) the first one wins.
#pragma once

#include "DrawModel/Scene/SceneSnapshot.hpp"
#include "DrawModel/Values/ElementID.hpp"
#include "DrawModel/Values/ElementIDPointerKeys.hpp"

#include <cstddef>
#include <optional>
#include <unordered_map>

namespace vantiro {

class CommittedPositions {
public:
    explicit CommittedPositions(const SceneSnapshot& snapshot);

    std::optional<std::size_t> find(const ElementID& id) const;
    bool contains(const ElementID& id) const { return find(id).has_value(); }

private:
    using KeyHash = ElementIDPointerHash;
    using KeyEqual = ElementIDPointerEqual;

    // Keeps the elements whose identifiers key the index.
    ElementList elements_;
    std::unordered_map<const ElementID*, std::size_t, KeyHash, KeyEqual> positions_;
};

} // namespace vantiro
