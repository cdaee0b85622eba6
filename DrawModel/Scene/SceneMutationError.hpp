// Why a change to a scene was refused. Each case carries the identifier, position or file key at fault,
// never user text. A refused change leaves the scene exactly as it was.
#pragma once

#include "DrawModel/Element/Edits/ElementMutationError.hpp"
#include "DrawModel/Values/ElementID.hpp"
#include "Platform/ErrorUnion.hpp"

#include <cstdint>
#include <string>
#include <utility>
#include <variant>

namespace vantiro {

struct SceneMutationError {
    // An element with this identifier is already in the scene, or a new list holds it twice.
    struct DuplicateID {
        ElementID id;
        bool operator==(const DuplicateID&) const = default;
    };
    // No element of the scene has this identifier.
    struct UnknownID {
        ElementID id;
        bool operator==(const UnknownID&) const = default;
    };
    // An insertion position outside 0 ... element count.
    struct InvalidPosition {
        std::int64_t position;
        bool operator==(const InvalidPosition&) const = default;
    };
    // An edit of one element returned an element with another identifier.
    struct ReplacementIDMismatch {
        ElementID expected;
        ElementID actual;
        bool operator==(const ReplacementIDMismatch&) const = default;
    };
    // A file identifier already holds a different value.
    struct ConflictingFileValue {
        std::string key;
        bool operator==(const ConflictingFileValue&) const = default;
    };
    // A new element list does not have valid, strictly increasing order keys.
    struct InvalidElementOrder {
        bool operator==(const InvalidElementOrder&) const = default;
    };
    struct EmptyFileKey {
        bool operator==(const EmptyFileKey&) const = default;
    };
    // The revision already holds its largest value; the counter never wraps.
    struct RevisionOverflow {
        bool operator==(const RevisionOverflow&) const = default;
    };

    using Case = std::variant<DuplicateID, UnknownID, InvalidPosition, ReplacementIDMismatch,
                              ConflictingFileValue, InvalidElementOrder, EmptyFileKey, RevisionOverflow>;

    static SceneMutationError duplicateID(ElementID id) { return {DuplicateID{std::move(id)}}; }
    static SceneMutationError unknownID(ElementID id) { return {UnknownID{std::move(id)}}; }
    static SceneMutationError invalidPosition(std::int64_t position) { return {InvalidPosition{position}}; }
    static SceneMutationError replacementIDMismatch(ElementID expected, ElementID actual) {
        return {ReplacementIDMismatch{std::move(expected), std::move(actual)}};
    }
    static SceneMutationError conflictingFileValue(std::string key) {
        return {ConflictingFileValue{std::move(key)}};
    }
    static SceneMutationError invalidElementOrder() { return {InvalidElementOrder{}}; }
    static SceneMutationError emptyFileKey() { return {EmptyFileKey{}}; }
    static SceneMutationError revisionOverflow() { return {RevisionOverflow{}}; }

    Case value;

    // Same case and equal payloads.
    bool operator==(const SceneMutationError&) const = default;
};

// A deletion or undeletion fails in the scene, or in the element edit it makes, whose error is passed on
// unchanged.
struct SceneDeletionError : ErrorUnion<SceneMutationError, ElementMutationError> {
    using ErrorUnion::ErrorUnion;
};

} // namespace vantiro
