// The change of one element in a scene delta: its state before and after, either absent (created, or
// taken out of the element list). Built only through make, which refuses empty, mismatched and
// negatively placed states; equal or equivalent states are accepted here and dropped by the delta.
#pragma once

#include "DrawModel/EditorStore/SceneDeltaError.hpp"
#include "DrawModel/Scene/ElementState.hpp"
#include "DrawModel/Values/ElementID.hpp"

#include <cstdint>
#include <expected>
#include <optional>

namespace vantiro {

class ElementChange {
public:
    // emptyElementChange when both states are absent; then per state, before first: stateIDMismatch,
    // invalidPosition.
    static std::expected<ElementChange, SceneDeltaError>
    make(ElementID id, std::optional<ElementState> before, std::optional<ElementState> after);

    const ElementID& id() const { return id_; }
    const std::optional<ElementState>& before() const { return before_; }
    const std::optional<ElementState>& after() const { return after_; }

    // Both states present, at one position, with elements equal apart from their edit stamps.
    bool isNoOp() const;
    // The position a delta sorts the change by: before's, else after's.
    std::int64_t orderingPosition() const;
    ElementChange inverted() const { return ElementChange(id_, after_, before_); }

    bool operator==(const ElementChange&) const = default;

private:
    // A transaction builds its changes from states it has just looked up by the identifier, at positions
    // of a list, and builds them by the thousand: it skips make's checks, which would read every
    // recorded element once more.
    friend class SceneTransaction;

    ElementChange(ElementID id, std::optional<ElementState> before, std::optional<ElementState> after)
        : id_(std::move(id)), before_(std::move(before)), after_(std::move(after)) {}

    ElementID id_;
    std::optional<ElementState> before_;
    std::optional<ElementState> after_;
};

// The order of a delta's element changes: ordering position, then identifier.
bool canonicallyPrecedes(const ElementChange& a, const ElementChange& b);

} // namespace vantiro
