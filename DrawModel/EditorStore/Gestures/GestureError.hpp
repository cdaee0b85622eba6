// Why a gesture operation was refused. Each case carries the identifiers and positions at fault, never user
// text; a refused call leaves the store as it was.
#pragma once

#include "DrawModel/EditorStore/Gestures/GestureID.hpp"
#include "DrawModel/Values/ElementID.hpp"

#include <cstdint>
#include <utility>
#include <variant>

namespace vantiro {

struct GestureError {
    // The call names another gesture than the running one.
    struct GestureIDMismatch {
        GestureID expected;
        GestureID actual;
        bool operator==(const GestureIDMismatch&) const = default;
    };
    struct DuplicateTarget {
        ElementID id;
        bool operator==(const DuplicateTarget&) const = default;
    };
    // An existing target that the committed scene does not hold.
    struct UnknownExistingTarget {
        ElementID id;
        bool operator==(const UnknownExistingTarget&) const = default;
    };
    // An insertion target whose identifier the committed scene already holds, deleted or not.
    struct InsertionTargetAlreadyExists {
        ElementID id;
        bool operator==(const InsertionTargetAlreadyExists&) const = default;
    };
    // A submitted state below position 0.
    struct InvalidPosition {
        ElementID id;
        std::int64_t position;
        bool operator==(const InvalidPosition&) const = default;
    };
    struct EmptyLabel {
        bool operator==(const EmptyLabel&) const = default;
    };
    struct EmptyTargets {
        bool operator==(const EmptyTargets&) const = default;
    };
    struct GestureAlreadyActive {
        bool operator==(const GestureAlreadyActive&) const = default;
    };
    struct NoActiveGesture {
        bool operator==(const NoActiveGesture&) const = default;
    };
    // The submitted states are not exactly one per target.
    struct TargetSetMismatch {
        bool operator==(const TargetSetMismatch&) const = default;
    };
    // The committed scene moved under the running gesture.
    struct BaselineChanged {
        bool operator==(const BaselineChanged&) const = default;
    };
    // A labelled edit was attempted while a gesture runs.
    struct EditDuringGesture {
        bool operator==(const EditDuringGesture&) const = default;
    };

    using Case =
        std::variant<GestureIDMismatch, DuplicateTarget, UnknownExistingTarget, InsertionTargetAlreadyExists,
                     InvalidPosition, EmptyLabel, EmptyTargets, GestureAlreadyActive, NoActiveGesture,
                     TargetSetMismatch, BaselineChanged, EditDuringGesture>;

    static GestureError gestureIDMismatch(GestureID expected, GestureID actual) {
        return {GestureIDMismatch{expected, actual}};
    }
    static GestureError duplicateTarget(ElementID id) { return {DuplicateTarget{std::move(id)}}; }
    static GestureError unknownExistingTarget(ElementID id) { return {UnknownExistingTarget{std::move(id)}}; }
    static GestureError insertionTargetAlreadyExists(ElementID id) {
        return {InsertionTargetAlreadyExists{std::move(id)}};
    }
    static GestureError invalidPosition(ElementID id, std::int64_t position) {
        return {InvalidPosition{std::move(id), position}};
    }
    static GestureError emptyLabel() { return {EmptyLabel{}}; }
    static GestureError emptyTargets() { return {EmptyTargets{}}; }
    static GestureError gestureAlreadyActive() { return {GestureAlreadyActive{}}; }
    static GestureError noActiveGesture() { return {NoActiveGesture{}}; }
    static GestureError targetSetMismatch() { return {TargetSetMismatch{}}; }
    static GestureError baselineChanged() { return {BaselineChanged{}}; }
    static GestureError editDuringGesture() { return {EditDuringGesture{}}; }

    Case value;

    bool operator==(const GestureError&) const = default;
};

} // namespace vantiro
