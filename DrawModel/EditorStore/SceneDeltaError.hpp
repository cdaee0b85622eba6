// Why a scene delta could not be built or applied. Each case carries the identifiers and numbers that
// locate the problem, never user text.
#pragma once

#include "DrawModel/Values/ElementID.hpp"

#include <variant>

struct SceneDeltaError {
    // The element's version is already the largest signed 64-bit value and cannot be raised.
    struct MetadataOverflow {
        ElementID id;
        bool operator==(const MetadataOverflow&) const = default;
    };

    using Case = std::variant<MetadataOverflow>;

    static SceneDeltaError metadataOverflow(ElementID id) {
        return SceneDeltaError{MetadataOverflow{std::move(id)}};
    }

    Case value;

    bool operator==(const SceneDeltaError&) const = default;
};
