/*
 * Hit-tests a repeated press against one scene snapshot, finds the group that the pressed element
 * resolves to under the current focus, and replaces the selection through the session. Each
 * refusal returns false before the selection is touched.
 */
#include "DrawEditor/CanvasView/GroupFocusInteraction.hpp"

#include "DrawEditor/HitTesting/SceneHitTester.hpp"
#include "DrawEditor/Session/SelectionPolicy.hpp"
#include "DrawModel/Relationships/Groups/GroupMembership.hpp"

namespace vantiro {

bool GroupFocusInteraction::begin(const CanvasPointerEvent& press, Point atView) {
    EditorSession& session = context_.session();
    const CanvasTextEditingRoute* textRoute = context_.textEditingRoute();
    if (session.activeTool() != ToolID::select || press.clickCount < 2 ||
        (textRoute != nullptr && textRoute->hasLiveEdit()))
        return false;
    const SceneSnapshot snapshot = context_.projection().snapshot();
    const HitTestResult hits = SceneHitTester{}.hitTest(atView, snapshot, context_.canvasTransform(), {});
    // Takes the first candidate that is a body, in the tester's order, and skips hits on other
    // parts.
    std::optional<ElementID> pressedID;
    for (const HitCandidate& candidate : hits.candidates)
        if (candidate.part.isBody()) {
            pressedID = candidate.target.elementID();
            break;
        }
    if (!pressedID)
        return false;
    for (const Element& element : snapshot.elements) {
        if (element.id() != *pressedID)
            continue;
        // The focused group is an input here, so the same element can resolve differently as focus
        // changes.
        const std::optional<GroupID> group =
            GroupMembership::selectionGroup(element, session.focusedGroup(), snapshot);
        if (!group)
            return false;
        session.select(SelectionPolicy::groupExpandedIDs(element, snapshot, group));
        return true;
    }
    return false;
}

} // namespace vantiro
