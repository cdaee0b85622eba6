/*
 * Applies commands to the selection by reading targets from the store's snapshot and running the
 * edit inside one store_.perform call. Except for grouping, which hands the raw selection to the
 * transaction, an empty target set returns false before the store is asked to do anything. Errors
 * leave early through VANTIRO_TRY, and a transaction that records nothing gives false. Delete,
 * duplicate and grouping write the session's selection only after a recorded transaction; nudge
 * and the z-order moves do not write it.
 */
#include "DrawEditor/Actions/SelectionEditActions.hpp"

#include "DrawEditor/Actions/SelectedElements.hpp"
#include "DrawEditor/Actions/SelectionEditPlanner.hpp"
#include "DrawEditor/Session/SelectionPolicy.hpp"
#include "DrawModel/Element/Edits/CommonEdits.hpp"
#include "DrawModel/Relationships/Groups/GroupMembership.hpp"
#include "DrawModel/Relationships/Groups/GroupMutation.hpp"
#include "Platform/Expected.hpp"

namespace vantiro {

std::vector<ElementState> SelectionEditActions::selectedElements() const {
    return elementsWithIDs(store_.snapshot(), session_.selectedIDs());
}

bool SelectionEditActions::hasEditableSelection() const {
    return hasElementWithIDs(store_.snapshot(), session_.selectedIDs());
}

std::unordered_set<ElementID> SelectionEditActions::selectedElementIDs() const {
    std::unordered_set<ElementID> ids;
    for (const ElementState& state : selectedElements())
        ids.insert(state.element.id());
    return ids;
}

// Labels are added before the editable filter runs, so each element is judged on its own: a locked
// label drops out while its container stays, and an editable label of a locked container can still
// be a target.
std::vector<ElementState> SelectionEditActions::targetsWithLabels() const {
    const SceneSnapshot& snapshot = store_.snapshot();
    return elementsWithIDs(snapshot, addingBoundLabels(session_.selectedIDs(), snapshot));
}

std::unordered_set<ElementID> SelectionEditActions::editTargetIDs() const {
    std::unordered_set<ElementID> ids;
    for (const ElementState& state : targetsWithLabels())
        ids.insert(state.element.id());
    return ids;
}

// Labels are not added to the targets here, unlike in delete and duplicate.
SelectionEditActions::Result SelectionEditActions::nudge(Vector by) {
    const std::vector<ElementState> targets = selectedElements();
    if (targets.empty())
        return false;
    const auto recorded = VANTIRO_TRY(store_.perform(
        "Nudge", TransactionCapture::immediate,
        [&](SceneTransaction& transaction) -> SceneTransaction::Outcome {
            // The move is applied to the element the transaction hands to the callback, not to the
            // copy in targets, which supplies only the identifier. The first failing update ends
            // the loop and its error becomes the result.
            for (const ElementState& target : targets)
                VANTIRO_TRY(transaction.updateElement(
                    target.element.id(), [&](const Element& element, const ElementProviders& providers) {
                        return ElementEdits::translated(element, by, providers);
                    }));
            return {};
        }));
    // An empty value means that perform succeeded but recorded nothing, which callers see as false
    // and not as an error.
    return recorded.has_value();
}

SelectionEditActions::Result SelectionEditActions::deleteSelection() {
    const std::vector<ElementState> targets = targetsWithLabels();
    if (targets.empty())
        return false;
    const auto recorded =
        VANTIRO_TRY(store_.perform("Delete", TransactionCapture::immediate,
                                   [&](SceneTransaction& transaction) -> SceneTransaction::Outcome {
                                       for (const ElementState& target : targets)
                                           VANTIRO_TRY(transaction.deleteElement(target.element.id()));
                                       return {};
                                   }));
    if (!recorded)
        return false;
    // Only the deleted identifiers are taken out, so a selected element that was locked, and
    // therefore no target, stays selected. Erasing a label that was never selected itself does
    // nothing.
    EditorSelection::IDs remaining = session_.selectedIDs();
    for (const ElementState& target : targets)
        remaining.erase(target.element.id());
    session_.select(std::move(remaining));
    return true;
}

SelectionEditActions::Result SelectionEditActions::duplicate() {
    const std::vector<ElementState> targets = targetsWithLabels();
    if (targets.empty())
        return false;
    const Vector offset{Scalar::constant(SelectionEditMetrics::duplicateOffset),
                        Scalar::constant(SelectionEditMetrics::duplicateOffset)};
    // Planned in full before the transaction starts, so a failure to plan returns without any copy
    // inserted.
    const std::vector<PlannedGraphCopy> plan = VANTIRO_TRY(
        SelectionEditPlanner::planGraphCopies(targets, store_.snapshot(), store_.providers(), offset));
    const auto recorded =
        VANTIRO_TRY(store_.perform("Duplicate", TransactionCapture::immediate,
                                   [&](SceneTransaction& transaction) -> SceneTransaction::Outcome {
                                       // Must run in plan order: each position already counts the
                                       // copies inserted before it.
                                       for (const PlannedGraphCopy& copy : plan)
                                           VANTIRO_TRY(transaction.insert(copy.element, copy.position));
                                       return {};
                                   }));
    if (!recorded)
        return false;
    // The snapshot is read again after perform, because the one used for planning does not contain
    // the copies.
    const std::unordered_set<ElementID> selectable = SelectionPolicy::selectableIDs(store_.snapshot());
    EditorSelection::IDs copies;
    for (const PlannedGraphCopy& copy : plan)
        if (selectable.contains(copy.element.id()))
            copies.insert(copy.element.id());
    session_.select(std::move(copies));
    return true;
}

// Shared body of the four z-order moves; operation is the SceneTransaction member to run. The
// targets include bound labels, so that a label is moved along with its container.
SelectionEditActions::Result SelectionEditActions::reorder(const std::string& label, Reorder operation) {
    const std::unordered_set<ElementID> targets = editTargetIDs();
    if (targets.empty())
        return false;
    const auto recorded =
        VANTIRO_TRY(store_.perform(label, TransactionCapture::immediate, [&](SceneTransaction& transaction) {
            return (transaction.*operation)(targets);
        }));
    return recorded.has_value();
}

SelectionEditActions::Result SelectionEditActions::bringToFront() {
    return reorder("Bring to Front", &SceneTransaction::bringToFront);
}

SelectionEditActions::Result SelectionEditActions::bringForward() {
    return reorder("Bring Forward", &SceneTransaction::bringForward);
}

SelectionEditActions::Result SelectionEditActions::sendBackward() {
    return reorder("Send Backward", &SceneTransaction::sendBackward);
}

SelectionEditActions::Result SelectionEditActions::sendToBack() {
    return reorder("Send to Back", &SceneTransaction::sendToBack);
}

bool SelectionEditActions::canGroup() const {
    const EditorSelection::IDs& selected = session_.selectedIDs();
    const SceneSnapshot& snapshot = store_.snapshot();
    // The common case without indexing the scene's labels: two selected eligible elements that cannot be
    // labels, one of them in no group, so that no existing group can already hold exactly them.
    int candidates = 0;
    // Gathered over the whole walk, so the ungrouped element need not be the second one: with A in
    // no group and B in a group, the test passes when B is reached.
    bool ungroupedCandidate = false;
    if (selected.size() >= 2)
        for (const Element& element : snapshot.elements)
            if (element.kind().asText() == nullptr && GroupMembership::isEligible(element) &&
                selected.contains(element.id())) {
                ++candidates;
                ungroupedCandidate = ungroupedCandidate || element.common().relationships.groupIDs.empty();
                if (candidates >= 2 && ungroupedCandidate)
                    return true;
            }
    // Settles what the shortcut leaves open, such as a selection with text elements or one where
    // each candidate already belongs to a group. Reaching this line does not mean that the answer
    // is no.
    return GroupMutation::groupableMembers(selected, snapshot).has_value();
}

// Depends on the focused group as well as on the selected identifiers, so the answer can change
// while the selection stays the same.
bool SelectionEditActions::canUngroup() const {
    return GroupMutation::ungroupTarget(session_.selectedIDs(), session_.focusedGroup(), store_.snapshot())
        .has_value();
}

SelectionEditActions::Result SelectionEditActions::group() {
    return performGrouping("Group", &SceneTransaction::group);
}

SelectionEditActions::Result SelectionEditActions::ungroup() {
    return performGrouping("Ungroup", &SceneTransaction::ungroup);
}

SelectionEditActions::Result SelectionEditActions::performGrouping(const std::string& label,
                                                                   Grouping operation) {
    // A copy, unlike the reference in canGroup, because it is used again after perform: the filter
    // below must run over the same identifiers the operation was given.
    const EditorSelection::IDs selected = session_.selectedIDs();
    const std::optional<GroupID> focusedGroup = session_.focusedGroup();
    const auto recorded =
        VANTIRO_TRY(store_.perform(label, TransactionCapture::immediate,
                                   [&](SceneTransaction& transaction) -> SceneTransaction::Outcome {
                                       // The optional group identifier that comes back is dropped;
                                       // only an error matters here. Whether anything changed is
                                       // read from recorded below.
                                       VANTIRO_TRY((transaction.*operation)(selected, focusedGroup));
                                       return {};
                                   }));
    if (!recorded)
        return false;
    // Taken from the snapshot after the change, since grouping can alter what is selectable.
    // Identifiers that no longer qualify are left out, and nothing is added to the selection.
    const std::unordered_set<ElementID> selectable = SelectionPolicy::selectableIDs(store_.snapshot());
    EditorSelection::IDs kept;
    for (const ElementID& id : selected)
        if (selectable.contains(id))
            kept.insert(id);
    session_.select(std::move(kept));
    return true;
}

} // namespace vantiro
