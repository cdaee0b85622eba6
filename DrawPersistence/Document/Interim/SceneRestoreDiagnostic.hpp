// Stand-in for the store's scene restore until it is merged here: the repairs restoring a loaded scene
// makes, with the same shape as the store's own.
#pragma once

#include "DrawModel/Values/ElementID.hpp"

#include <cstdint>
#include <utility>
#include <variant>

struct SceneRestoreDiagnostic {
    struct DuplicateIDReassigned {
        ElementID originalID;
        ElementID assigned;
        std::int64_t position;
        bool operator==(const DuplicateIDReassigned&) const = default;
    };
    struct InvalidIndexRepaired {
        ElementID id;
        std::int64_t position;
        bool operator==(const InvalidIndexRepaired&) const = default;
    };
    using Case = std::variant<DuplicateIDReassigned, InvalidIndexRepaired>;

    Case value;
    bool operator==(const SceneRestoreDiagnostic&) const = default;
};
