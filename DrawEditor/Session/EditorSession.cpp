/*
 * Holds a window's editing state and publishes its changes to listeners on the session's thread.
 * The set methods compare first and pass real changes to assigning methods that publish
 * unconditionally; the toggles call those directly. While a remembered tool exists, selectTool
 * writes to it instead of to the active tool, until endTemporaryHand puts it back. A selection
 * change derives the frame basis and focused group from one snapshot, then compares the whole
 * result with the current selection before publishing.
 */
#include "DrawEditor/Session/EditorSession.hpp"

#include "DrawEditor/Session/SelectionPolicy.hpp"
#include "DrawModel/Relationships/Groups/GroupMembership.hpp"

#include <QThread>

#include <vector>

namespace vantiro {

namespace {
// The first element in the scene's order that the identifiers name, deleted or not; none when there is
// none.
std::vector<const Element*> firstNamedElement(const ElementList& elements, const EditorSelection::IDs& ids) {
    // At most one element is returned, in a vector so that select can treat it like the full
    // walk's result.
    if (!ids.empty())
        for (const Element& element : elements)
            if (ids.contains(element.id()))
                return {&element};
    return {};
}
} // namespace

// The notifier is built from the member, because the parameter has been moved from by then. This
// relies on store_ being declared before storeNotifier_, since members are initialised in
// declaration order.
EditorSession::EditorSession(std::shared_ptr<EditorStore> store, ToolID activeTool, bool isToolLocked,
                             bool isGridSnappingEnabled)
    : activeTool_(activeTool), isToolLocked_(isToolLocked), isGridSnappingEnabled_(isGridSnappingEnabled),
      store_(std::move(store)), storeNotifier_(store_, this) {}

std::optional<ElementID> EditorSession::editingTextElementID() const {
    if (!textEditingSession_)
        return std::nullopt;
    return textEditingSession_->editedElementID();
}

void EditorSession::checkThread() const {
    // Q_ASSERT does nothing in builds that define QT_NO_DEBUG, so callers must keep to the thread
    // themselves.
    Q_ASSERT(QThread::currentThread() == thread());
}

// The remembered tool is left alone, so a tool written here during a temporary hand is replaced by
// the remembered one when the hand ends.
void EditorSession::assignActiveTool(ToolID tool) {
    checkThread();
    emit willChange();
    activeTool_ = tool;
    emit activeToolChanged(activeTool_);
}

void EditorSession::selectTool(ToolID tool) {
    if (temporaryHandRestoreTool_) {
        temporaryHandRestoreTool_ = tool;
        return;
    }
    if (tool != activeTool_)
        assignActiveTool(tool);
}

void EditorSession::beginTemporaryHand() {
    if (temporaryHandRestoreTool_)
        return;
    // Stored before the switch, so a listener that calls selectTool during the signals changes the
    // tool to return to. It is stored even when the hand is already active, without a signal, so
    // that a tool chosen meanwhile still takes effect at the end.
    temporaryHandRestoreTool_ = activeTool_;
    if (activeTool_ != ToolID::hand)
        assignActiveTool(ToolID::hand);
}

void EditorSession::endTemporaryHand() {
    if (!temporaryHandRestoreTool_)
        return;
    const ToolID restored = *temporaryHandRestoreTool_;
    // Cleared before the switch, so listeners find the temporary hand already over and their own
    // selectTool calls act on the active tool.
    temporaryHandRestoreTool_.reset();
    if (restored != activeTool_)
        assignActiveTool(restored);
}

void EditorSession::revertToolAfterCreation() {
    if (!ToolIDs::isDrawingTool(activeTool_) || isToolLocked_)
        return;
    assignActiveTool(ToolID::select);
}

void EditorSession::select(EditorSelection::IDs ids) {
    checkThread();
    const SceneSnapshot snapshot = store_->snapshot();
    // This and currentBasis refer into selection_, so every comparison has to come before the
    // assignment below.
    const EditorSelection::IDs& currentIDs = selection_.ids();
    // A basis always covers exactly the identifiers of the selection holding it, so the same set keeps
    // the current basis; and sets of different sizes differ without a lookup.
    const bool sameIDs = ids.size() == currentIDs.size() && ids == currentIDs;
    const std::optional<MultiSelectionFrameBasis>& currentBasis = selection_.frameBasis();
    // The same identifiers without a basis lead to a new attempt, so a set whose basis could not
    // be made earlier can gain one now.
    const bool keepsBasis = sameIDs && currentBasis.has_value();
    // One walk of the scene finds the named elements for both the basis and the focused group; the group
    // only needs the first of them when the basis is kept.
    const std::vector<const Element*> named =
        keepsBasis ? firstNamedElement(snapshot.elements, ids)
                   : MultiSelectionFrameBasis::namedElements(snapshot.elements, ids);
    // The size goes along so that missing elements show: three identifiers of which the scene
    // holds two give two named elements against a size of three, and no basis.
    std::optional<MultiSelectionFrameBasis> basis =
        keepsBasis ? currentBasis : MultiSelectionFrameBasis::fromNamed(named, ids.size());
    // Elements share a group only when the first of them lists one.
    std::optional<GroupID> group;
    if (!named.empty() && !named.front()->common().relationships.groupIDs.empty())
        group = GroupMembership::focusedGroup(ids, snapshot);
    // The same set can still be published, because the group is read from the scene as it is now
    // and may have changed since the last selection.
    if (sameIDs && basis == currentBasis && group == selection_.focusedGroup())
        return;
    emit willChange();
    selection_ = EditorSelection(std::move(ids), std::move(basis), std::move(group));
    emit selectionChanged(selection_);
}

void EditorSession::selectAll() {
    select(SelectionPolicy::selectableIDs(store_->snapshot()));
}

void EditorSession::clearSelection() {
    // An empty set gives neither basis nor group, so clearing twice in a row publishes once.
    select({});
}

std::optional<MultiSelectionFrameBasis> EditorSession::frameBasis(const EditorSelection::IDs& ids) const {
    const std::optional<MultiSelectionFrameBasis>& current = selection_.frameBasis();
    // A kept basis still holds the earlier angles. For elements selected at 10 and 40 degrees and
    // since turned to 40 and 70, it yields a common turn of 30 degrees, where a new basis would
    // start again from zero.
    if (current && current->covers(ids))
        return current;
    return MultiSelectionFrameBasis::make(store_->snapshot().elements, ids);
}

void EditorSession::assignToolLocked(bool locked) {
    checkThread();
    // Emitted before the write, so a directly connected listener can still read the old value.
    emit willChange();
    isToolLocked_ = locked;
    emit toolLockedChanged(isToolLocked_);
}

void EditorSession::publishGridVisible(bool visible) {
    checkThread();
    emit willChange();
    isGridVisible_ = visible;
    emit gridVisibleChanged(isGridVisible_);
}

void EditorSession::assignGridSnappingEnabled(bool enabled) {
    checkThread();
    emit willChange();
    isGridSnappingEnabled_ = enabled;
    emit gridSnappingEnabledChanged(isGridSnappingEnabled_);
}

void EditorSession::assignInspectorVisible(bool visible) {
    checkThread();
    emit willChange();
    isInspectorVisible_ = visible;
    emit inspectorVisibleChanged(isInspectorVisible_);
}

void EditorSession::toggleToolLock() {
    // The negated value always differs from the current one, so no comparison is needed before
    // publishing.
    assignToolLocked(!isToolLocked_);
}

void EditorSession::toggleGridVisibility() {
    publishGridVisible(!isGridVisible_);
}

void EditorSession::toggleGridSnapping() {
    assignGridSnappingEnabled(!isGridSnappingEnabled_);
}

void EditorSession::toggleInspector() {
    assignInspectorVisible(!isInspectorVisible_);
}

void EditorSession::setToolLocked(bool locked) {
    if (locked != isToolLocked_)
        assignToolLocked(locked);
}

void EditorSession::setGridVisible(bool visible) {
    if (visible != isGridVisible_)
        publishGridVisible(visible);
}

void EditorSession::setGridSnappingEnabled(bool enabled) {
    if (enabled != isGridSnappingEnabled_)
        assignGridSnappingEnabled(enabled);
}

void EditorSession::setInspectorVisible(bool visible) {
    if (visible != isInspectorVisible_)
        assignInspectorVisible(visible);
}

void EditorSession::setFocus(EditorFocus focus) {
    // No signal follows, so code that depends on the focus has to read it at the moment it
    // matters.
    focus_ = focus;
}

bool EditorSession::beginTextEditing(std::shared_ptr<TextEditingSessionBase> session) {
    checkThread();
    // A null session is refused as well, so a true result means that an edit is now held.
    if (textEditingSession_ || !session)
        return false;
    emit willChange();
    textEditingSession_ = std::move(session);
    emit textEditingSessionChanged();
    return true;
}

void EditorSession::endTextEditing() {
    if (!textEditingSession_)
        return;
    emit willChange();
    // Listeners of willChange can still reach the session; by the next signal it is gone, and it
    // is destroyed here if this was its last owner.
    textEditingSession_.reset();
    emit textEditingSessionChanged();
}

} // namespace vantiro
