// The editing commands that act on the current selection: nudge, delete, duplicate, the four z-order moves,
// group and ungroup. Each is exactly one named, undoable store transaction; where it changes which elements
// exist, the session's selection follows. Built on demand around a window's session and store; holds
// nothing else. None of them grows the selection to whole groups or to bound arrows: they act on the
// selected identifiers, plus bound labels where a command says so.
#pragma once

#include "DrawEditor/Actions/SelectionEditError.hpp"
#include "DrawEditor/Session/EditorSession.hpp"
#include "DrawGeometry/Vector.hpp"
#include "DrawModel/EditorStore/Store/EditorStore.hpp"

#include <expected>
#include <string>
#include <unordered_set>
#include <vector>

namespace vantiro {

namespace SelectionEditMetrics {
inline constexpr double nudgeStep = 1.0;
inline constexpr double acceleratedNudgeStep = 10.0;
// On both axes.
inline constexpr double duplicateOffset = 10.0;
} // namespace SelectionEditMetrics

class SelectionEditActions {
public:
    // Whether the store recorded a transaction.
    using Result = std::expected<bool, SelectionEditError>;

    SelectionEditActions(EditorSession& session, EditorStore& store) : session_(session), store_(store) {}

    std::vector<ElementState> selectedElements() const;
    bool hasEditableSelection() const;
    std::unordered_set<ElementID> selectedElementIDs() const;
    // The editable elements of the selection with its containers' labels.
    std::unordered_set<ElementID> editTargetIDs() const;

    // "Nudge": every editable selected element moved; bound arrows and labels follow through the store.
    Result nudge(Vector by);
    // "Delete": the editable selected elements and their labels, which leave the selection.
    Result deleteSelection();
    // "Duplicate": copies offset by (10, 10), each above its source; the copies that can be selected are.
    Result duplicate();
    Result bringToFront();
    Result bringForward();
    Result sendBackward();
    Result sendToBack();

    bool canGroup() const;
    bool canUngroup() const;
    // The store decides what forms or dissolves; the selection keeps what is still selectable.
    Result group();
    Result ungroup();

private:
    using Reorder = SceneTransaction::Outcome (SceneTransaction::*)(const SceneTransaction::IDSet&);
    using Grouping = std::expected<std::optional<GroupID>, SceneTransactionError> (SceneTransaction::*)(
        const SceneTransaction::IDSet&, const std::optional<GroupID>&);

    std::vector<ElementState> targetsWithLabels() const;
    Result reorder(const std::string& label, Reorder operation);
    Result performGrouping(const std::string& label, Grouping operation);

    EditorSession& session_;
    EditorStore& store_;
};

} // namespace vantiro
