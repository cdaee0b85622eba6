// The select tool's pointer state machine. The canvas hands it every press, drag, release and modifier
// change of the select tool (view points, modifiers, event time) and cancels it on Escape, deactivation or
// when the canvas leaves its window. A press hits the selection's handles before element bodies; a click
// selects the element's group, shift-click toggles it, a press on a selected element defers narrowing the
// selection to its release so that the whole selection can be dragged; a drag from empty canvas selects
// by marquee. A drag past the threshold on a handle or selected body runs one live store gesture (move,
// duplicate, resize, rotation, endpoint edit) through a long-lived gesture session and commits it as one
// undo step on release. The session never writes the scene; selection changes go through EditorSession.
#pragma once

#include "DrawEditor/Gestures/EditorGestureSession.hpp"
#include "DrawEditor/Gestures/GestureModifiers.hpp"
#include "DrawEditor/Gestures/GestureThreshold.hpp"
#include "DrawEditor/Gestures/GridSnapContext.hpp"
#include "DrawEditor/Handles/SelectionHandleLayout.hpp"
#include "DrawEditor/HitTesting/ElementQueryCache.hpp"
#include "DrawEditor/HitTesting/SceneHitTester.hpp"
#include "DrawEditor/Marquee/MarqueeSelection.hpp"
#include "DrawEditor/SelectTool/SelectionTransformSupport.hpp"
#include "DrawEditor/Selection/EditorSelection.hpp"
#include "DrawEditor/Selection/SelectionHandles.hpp"
#include "DrawEditor/Viewport/ViewportTransform.hpp"
#include "DrawModel/Scene/SceneSnapshot.hpp"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <variant>

namespace vantiro {

class EditorSession;
class SelectionResizeDraftProvider;
class MultiSelectionResizeDraftProvider;

// Only pointing and marquee are live; a transform runs while pointing.
enum class SelectionGesturePhase : std::uint8_t { idle, pointing, marquee, finalized, cancelled };

// What a press hit: a handle of the current selection, or an element's body (a label stands for its
// container).
struct SelectionPressTarget {
    struct Handle {
        SelectionHandleTarget target;
        SelectionPressedHandle handle;
        bool operator==(const Handle&) const = default;
    };
    std::variant<Handle, ElementID> value;

    bool operator==(const SelectionPressTarget&) const = default;
};

class SelectionGestureSession {
public:
    using MarqueeCallback = std::function<void(const std::optional<MarqueeSelection>&)>;
    using ActiveTransformCallback = std::function<void(const std::optional<ActiveTransformAffordance>&)>;

    // Without transform support clicks and marquees work and drags on elements or handles are inert.
    SelectionGestureSession(EditorSession& session, SceneHitTester hitTester, GestureThreshold threshold,
                            std::optional<SelectionTransformSupport> transform,
                            EditorGestureSession::ArrowTargetCallback onArrowTargetChange = {},
                            MarqueeCallback onMarqueeChange = {},
                            ActiveTransformCallback onActiveTransformChange = {});
    ~SelectionGestureSession();

    SelectionGestureSession(const SelectionGestureSession&) = delete;
    SelectionGestureSession& operator=(const SelectionGestureSession&) = delete;

    // The canvas's pointer query cache, for the press's hit test and the marquee; the session keeps one
    // of its own until one is given. The cache must outlive the session.
    void setQueryCache(ElementQueryCache* cache);

    // Begins a gesture, cancelling a live one first; false (and idle) when the point has no scene
    // position. The snapshot, transform, handle layout and grid context are those the canvas shows now,
    // kept for the whole gesture.
    bool press(Point atView, GestureModifiers modifiers, double timestamp, const ViewportTransform& transform,
               const SceneSnapshot& snapshot, const std::optional<SelectionHandleLayout>& handleLayout,
               GridSnapContext gridSnapContext);
    // An absent timestamp keeps the last one.
    void drag(Point toView, GestureModifiers modifiers, std::optional<double> timestamp = std::nullopt);
    void release(Point atView, GestureModifiers modifiers, std::optional<double> timestamp = std::nullopt);
    void updateModifiers(GestureModifiers modifiers, std::optional<double> timestamp = std::nullopt);
    // Ends the gesture and restores the selection of the press; false only when the store refuses to
    // cancel its gesture, which then stays live.
    bool cancel();

    SelectionGesturePhase phase() const { return phase_; }
    bool isLive() const {
        return phase_ == SelectionGesturePhase::pointing || phase_ == SelectionGesturePhase::marquee;
    }
    const std::optional<MarqueeSelection>& marquee() const { return marquee_; }
    const std::optional<ActiveTransformAffordance>& activeTransformAffordance() const { return affordance_; }
    // The box handle whose resize cursor the canvas shows: the running resize's effective handle, else a
    // pressed box handle's kind.
    std::optional<SelectionBoxHandleKind> activeResizeHandle() const;
    // Whether a handle of the current press is the rotation handle, for the rotation cursor.
    bool isRotationPressed() const { return pressedHandle_ && pressedHandle_->isRotation(); }

    bool isTransforming() const { return isTransforming_; }
    bool isDuplicating() const { return isDuplicating_; }
    bool isResizing() const { return isResizing_; }
    bool isRotating() const { return isRotating_; }
    bool isEditingEndpoint() const { return isEditingEndpoint_; }
    const std::optional<ElementID>& pressedElementID() const { return pressedElementID_; }
    const std::optional<SelectionHandleTarget>& pressedHandleTarget() const { return pressedHandleTarget_; }
    const std::optional<SelectionPressedHandle>& pressedSelectionHandle() const { return pressedHandle_; }
    const EditorGestureSession* durableGesture() const { return durableGesture_.get(); }

    // The IDs of committed states, without the labels written together with their containers.
    static void restoreSelection(const std::vector<ElementState>& states, EditorSession& session);

private:
    std::optional<SelectionPressTarget> resolvePressTarget(Point atView) const;
    void selectPressedElement(const ElementID& id, bool extending);
    EditorSelection::IDs expandedToGroups(const EditorSelection::IDs& ids) const;
    void applySelection(EditorSelection::IDs ids);
    void updateThresholdCrossing(Point atView);
    void startTransform(GestureModifiers modifiers, Point atView);
    void updateTransform(Point atView);
    bool updateMarquee(Point atView);
    void refreshActiveTransformAffordance();
    void setMarquee(std::optional<MarqueeSelection> marquee);
    void setAffordance(std::optional<ActiveTransformAffordance> affordance);
    void reset(SelectionGesturePhase phase);
    // Cancels a running transform's store gesture; false when the store refuses.
    bool cancelTransform();
    // Ends the gesture cancelled with the press's selection back.
    void abandon();
    GestureModifiers effectiveModifiers() const;
    bool isLiveDurable() const { return durableGesture_ && durableGesture_->isLive(); }

    // The builders; each reports whether its transform started.
    bool startResize(GestureModifiers modifiers);
    bool startGroupResize(GestureModifiers modifiers);
    bool startRotation(GestureModifiers modifiers);
    bool startGroupRotation(GestureModifiers modifiers);
    bool startEndpointEdit(GestureModifiers modifiers);
    void startTranslation(GestureModifiers modifiers);
    std::optional<ElementState> pressedElementState() const;
    void beginDurable(std::unique_ptr<GestureDraftProvider> provider, GestureModifiers modifiers);

    SelectionGesturePhase phase_ = SelectionGesturePhase::idle;
    std::optional<MarqueeSelection> marquee_;
    std::optional<ElementID> pressedElementID_;
    bool isTransforming_ = false;
    bool isDuplicating_ = false;
    std::optional<SelectionPressedHandle> pressedHandle_;
    std::optional<SelectionHandleTarget> pressedHandleTarget_;
    bool isResizing_ = false;
    bool isEditingEndpoint_ = false;
    bool isRotating_ = false;
    std::optional<ActiveTransformAffordance> affordance_;
    EditorSelection::IDs originalSelection_;
    std::optional<GroupID> capturedFocusedGroup_;
    EditorSession& session_;
    SceneHitTester hitTester_;
    GestureThreshold threshold_;
    std::optional<SelectionTransformSupport> transform_;
    std::unique_ptr<EditorGestureSession> durableGesture_;
    MarqueeCallback onMarqueeChange_;
    ActiveTransformCallback onActiveTransformChange_;
    std::optional<Point> originViewPoint_;
    std::optional<Point> originScenePoint_;
    std::optional<SelectionHandleLayout> capturedHandleLayout_;
    std::optional<ViewportTransform> capturedTransform_;
    std::optional<SceneSnapshot> capturedSnapshot_;
    GridSnapContext capturedGridSnapContext_ = GridSnapContext::disabled();
    bool hasCrossedThreshold_ = false;
    std::optional<EditorSelection::IDs> deferredCollapseIDs_;
    GestureModifiers latchedModifiers_;
    GestureModifiers liveModifiers_;
    double liveTimestamp_ = 0.0;
    // Owned by the durable gesture while it runs; read only while it is still that gesture's provider.
    const SelectionResizeDraftProvider* resizeProvider_ = nullptr;
    const MultiSelectionResizeDraftProvider* groupResizeProvider_ = nullptr;
    std::unique_ptr<ElementQueryCache> ownQueryCache_;
    ElementQueryCache* queryCache_ = nullptr;
    // The marquee's last selection as scene positions, so a pointer event that selects the same elements
    // builds no set.
    std::optional<std::vector<std::size_t>> marqueePositions_;
};

} // namespace vantiro
