// What a labelled edit and an undo or redo can fail with: the store's own refusals and the errors of the
// transaction or the history, each passed on unchanged. Equal when case and payload are.
#pragma once

#include "DrawModel/EditorStore/Gestures/GestureError.hpp"
#include "DrawModel/EditorStore/Store/EditorStoreError.hpp"
#include "DrawModel/EditorStore/Store/HistoryError.hpp"
#include "DrawModel/EditorStore/Transaction/SceneTransactionError.hpp"

#include "Platform/ErrorUnion.hpp"

namespace vantiro {

// perform: editDuringGesture while a gesture runs, the store's refusals, or whatever the body or the
// transaction's commit let through.
struct PerformError : ErrorUnion<GestureError, EditorStoreError, SceneTransactionError> {
    using ErrorUnion::ErrorUnion;
};

// undo and redo.
struct UndoRedoError : ErrorUnion<HistoryError, EditorStoreError> {
    using ErrorUnion::ErrorUnion;
};

} // namespace vantiro
