// Why a scene delta could not be built or applied. Each case carries the identifiers, file keys and
// numbers that locate the problem, never user text; two errors are equal when their case and payload are.
#pragma once

#include "DrawModel/Values/ElementID.hpp"

#include <cstdint>
#include <string>
#include <utility>
#include <variant>

namespace vantiro {

struct SceneDeltaError {
    // A change with neither a before- nor an after-state.
    struct EmptyElementChange {
        ElementID id;
        bool operator==(const EmptyElementChange&) const = default;
    };
    // A state's element carries another identifier than its change.
    struct StateIDMismatch {
        ElementID changeID;
        ElementID state;
        bool operator==(const StateIDMismatch&) const = default;
    };
    // Two element changes for one identifier.
    struct DuplicateChange {
        ElementID id;
        bool operator==(const DuplicateChange&) const = default;
    };
    // A state's position is below 0.
    struct InvalidPosition {
        ElementID id;
        std::int64_t position;
        bool operator==(const InvalidPosition&) const = default;
    };
    // The scene holds the element although the change creates it, or lacks it although the change has a
    // before-state.
    struct CurrentMembershipMismatch {
        ElementID id;
        bool operator==(const CurrentMembershipMismatch&) const = default;
    };
    // The scene's element differs from the before-state in more than its edit stamps.
    struct CurrentValueMismatch {
        ElementID id;
        bool operator==(const CurrentValueMismatch&) const = default;
    };
    // The scene holds the element at another position than the before-state says.
    struct CurrentPositionMismatch {
        ElementID id;
        std::int64_t expected;
        std::int64_t actual;
        bool operator==(const CurrentPositionMismatch&) const = default;
    };
    // Two after-states claim one position.
    struct TargetPositionCollision {
        std::int64_t position;
        bool operator==(const TargetPositionCollision&) const = default;
    };
    // An after-state's position is not below the resulting element count.
    struct TargetPositionOutOfRange {
        ElementID id;
        std::int64_t position;
        std::int64_t count;
        bool operator==(const TargetPositionOutOfRange&) const = default;
    };
    // The resulting element list would hold an identifier twice.
    struct TargetDuplicateID {
        ElementID id;
        bool operator==(const TargetDuplicateID&) const = default;
    };
    // The element's version is already the largest signed 64-bit value and cannot be raised.
    struct MetadataOverflow {
        ElementID id;
        bool operator==(const MetadataOverflow&) const = default;
    };
    // A file change whose two sides are equal.
    struct NoOpFileChange {
        std::string key;
        bool operator==(const NoOpFileChange&) const = default;
    };
    // Two file changes for one key.
    struct DuplicateFileChange {
        std::string key;
        bool operator==(const DuplicateFileChange&) const = default;
    };
    // The scene's file entry under the key differs from the change's before-side.
    struct CurrentFileValueMismatch {
        std::string key;
        bool operator==(const CurrentFileValueMismatch&) const = default;
    };
    // The scene's settings differ from the settings change's before-side.
    struct CurrentSettingsMismatch {
        bool operator==(const CurrentSettingsMismatch&) const = default;
    };
    // The resulting element list cannot be formed, or its order keys are not valid and strictly
    // increasing.
    struct InvalidResultingOrder {
        bool operator==(const InvalidResultingOrder&) const = default;
    };
    // A file change with an empty key.
    struct EmptyFileID {
        bool operator==(const EmptyFileID&) const = default;
    };

    using Case = std::variant<EmptyElementChange, StateIDMismatch, DuplicateChange, InvalidPosition,
                              CurrentMembershipMismatch, CurrentValueMismatch, CurrentPositionMismatch,
                              TargetPositionCollision, TargetPositionOutOfRange, TargetDuplicateID,
                              MetadataOverflow, NoOpFileChange, DuplicateFileChange, CurrentFileValueMismatch,
                              CurrentSettingsMismatch, InvalidResultingOrder, EmptyFileID>;

    static SceneDeltaError emptyElementChange(ElementID id) { return {EmptyElementChange{std::move(id)}}; }
    static SceneDeltaError stateIDMismatch(ElementID changeID, ElementID state) {
        return {StateIDMismatch{std::move(changeID), std::move(state)}};
    }
    static SceneDeltaError duplicateChange(ElementID id) { return {DuplicateChange{std::move(id)}}; }
    static SceneDeltaError invalidPosition(ElementID id, std::int64_t position) {
        return {InvalidPosition{std::move(id), position}};
    }
    static SceneDeltaError currentMembershipMismatch(ElementID id) {
        return {CurrentMembershipMismatch{std::move(id)}};
    }
    static SceneDeltaError currentValueMismatch(ElementID id) {
        return {CurrentValueMismatch{std::move(id)}};
    }
    static SceneDeltaError currentPositionMismatch(ElementID id, std::int64_t expected, std::int64_t actual) {
        return {CurrentPositionMismatch{std::move(id), expected, actual}};
    }
    static SceneDeltaError targetPositionCollision(std::int64_t position) {
        return {TargetPositionCollision{position}};
    }
    static SceneDeltaError targetPositionOutOfRange(ElementID id, std::int64_t position, std::int64_t count) {
        return {TargetPositionOutOfRange{std::move(id), position, count}};
    }
    static SceneDeltaError targetDuplicateID(ElementID id) { return {TargetDuplicateID{std::move(id)}}; }
    static SceneDeltaError metadataOverflow(ElementID id) { return {MetadataOverflow{std::move(id)}}; }
    static SceneDeltaError noOpFileChange(std::string key) { return {NoOpFileChange{std::move(key)}}; }
    static SceneDeltaError duplicateFileChange(std::string key) {
        return {DuplicateFileChange{std::move(key)}};
    }
    static SceneDeltaError currentFileValueMismatch(std::string key) {
        return {CurrentFileValueMismatch{std::move(key)}};
    }
    static SceneDeltaError currentSettingsMismatch() { return {CurrentSettingsMismatch{}}; }
    static SceneDeltaError invalidResultingOrder() { return {InvalidResultingOrder{}}; }
    static SceneDeltaError emptyFileID() { return {EmptyFileID{}}; }

    Case value;

    bool operator==(const SceneDeltaError&) const = default;
};

} // namespace vantiro
