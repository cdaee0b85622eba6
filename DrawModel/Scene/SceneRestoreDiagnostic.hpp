// A repair that restoring a loaded scene made: an element that repeated an identifier used earlier in the
// list and now carries a fresh one, or an element that received a new order key. Positions are indexes in
// the element list, which restore neither shortens nor reorders.
#pragma once

#include "DrawModel/Values/ElementID.hpp"

#include <cstdint>
#include <utility>
#include <variant>

namespace vantiro {

struct SceneRestoreDiagnostic {
    struct DuplicateIDReassigned {
        ElementID originalID;
        ElementID assigned;
        std::int64_t position;
        bool operator==(const DuplicateIDReassigned&) const = default;
    };
    // id is the identifier the element carries after restore.
    struct InvalidIndexRepaired {
        ElementID id;
        std::int64_t position;
        bool operator==(const InvalidIndexRepaired&) const = default;
    };

    using Case = std::variant<DuplicateIDReassigned, InvalidIndexRepaired>;

    static SceneRestoreDiagnostic duplicateIDReassigned(ElementID originalID, ElementID assigned,
                                                        std::int64_t position) {
        return {DuplicateIDReassigned{std::move(originalID), std::move(assigned), position}};
    }
    static SceneRestoreDiagnostic invalidIndexRepaired(ElementID id, std::int64_t position) {
        return {InvalidIndexRepaired{std::move(id), position}};
    }

    Case value;

    bool operator==(const SceneRestoreDiagnostic&) const = default;
};

} // namespace vantiro
