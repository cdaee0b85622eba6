// Why an undo or redo did not happen. A replay that no longer fits the scene either leaves the history as
// it was (applicationFailed: only an element's version could not rise) or has emptied it (diverged); the
// undo-manager bridge compares these by value to tell its own stale requests from real failures.
#pragma once

#include "DrawModel/EditorStore/History/HistoryTransaction.hpp"
#include "DrawModel/EditorStore/SceneDeltaError.hpp"

#include <cstdint>
#include <utility>
#include <variant>

namespace vantiro {

enum class HistoryDirection : std::uint8_t { undo, redo };

struct HistoryError {
    // The stack of that direction is empty.
    struct Unavailable {
        HistoryDirection direction;
        bool operator==(const Unavailable&) const = default;
    };
    // The caller expected another entry on top of the stack.
    struct UnexpectedTransaction {
        HistoryTransactionID expected;
        HistoryTransactionID actual;
        bool operator==(const UnexpectedTransaction&) const = default;
    };
    // The replay did not fit the scene; both stacks have been emptied.
    struct Diverged {
        SceneDeltaError error;
        bool operator==(const Diverged&) const = default;
    };
    // The replay could not raise an element's version; the history is kept.
    struct ApplicationFailed {
        SceneDeltaError error;
        bool operator==(const ApplicationFailed&) const = default;
    };
    // A live gesture owns the scene until it commits or cancels.
    struct ActiveGesture {
        bool operator==(const ActiveGesture&) const = default;
    };

    using Case = std::variant<Unavailable, UnexpectedTransaction, Diverged, ApplicationFailed, ActiveGesture>;

    static HistoryError unavailable(HistoryDirection direction) { return {Unavailable{direction}}; }
    static HistoryError unexpectedTransaction(HistoryTransactionID expected, HistoryTransactionID actual) {
        return {UnexpectedTransaction{expected, actual}};
    }
    static HistoryError diverged(SceneDeltaError error) { return {Diverged{std::move(error)}}; }
    static HistoryError applicationFailed(SceneDeltaError error) {
        return {ApplicationFailed{std::move(error)}};
    }
    static HistoryError activeGesture() { return {ActiveGesture{}}; }

    Case value;

    bool operator==(const HistoryError&) const = default;
};

} // namespace vantiro
