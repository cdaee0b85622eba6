// What a labelled edit and an undo or redo can fail with: the store's own refusals and the errors of the
// transaction or the history, each passed on unchanged. Equal when case and payload are.
#pragma once

#include "DrawModel/EditorStore/Gestures/GestureError.hpp"
#include "DrawModel/EditorStore/Store/EditorStoreError.hpp"
#include "DrawModel/EditorStore/Store/HistoryError.hpp"
#include "DrawModel/EditorStore/Transaction/SceneTransactionError.hpp"

#include <utility>
#include <variant>

namespace vantiro {

// perform: editDuringGesture while a gesture runs, the store's refusals, or whatever the body or the
// transaction's commit let through.
struct PerformError {
    using Case = std::variant<GestureError, EditorStoreError, SceneTransactionError>;

    PerformError(GestureError error) : value(std::move(error)) {}
    PerformError(EditorStoreError error) : value(error) {}
    PerformError(SceneTransactionError error) : value(std::move(error)) {}

    Case value;

    bool operator==(const PerformError&) const = default;
};

// undo and redo.
struct UndoRedoError {
    using Case = std::variant<HistoryError, EditorStoreError>;

    UndoRedoError(HistoryError error) : value(std::move(error)) {}
    UndoRedoError(EditorStoreError error) : value(error) {}

    Case value;

    bool operator==(const UndoRedoError&) const = default;
};

} // namespace vantiro
