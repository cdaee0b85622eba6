// The driver of every drawing and transform drag (the store keeps its own record of the live gesture
// under the name GestureSession; this is the editor's side). It turns a press, drags, modifier changes
// and a release into at most one live store gesture and one undoable transaction: nothing reaches the
// store until the pointer has crossed the threshold and the provider's draft is no longer degenerate; the
// store gesture begins lazily at the first draft that reaches it, each draft replaces the preview, and the
// release commits once. Any provider or store error ends the gesture cancelled with the committed drawing
// unchanged; it never escapes. A line pulled back onto its start point (zeroLength), and a draft the store
// refuses for leaving the range a document holds, are no errors of the gesture: the last preview stays and
// the next draft goes on from it (a release there commits the last preview).
#pragma once

#include "DrawEditor/Gestures/ArrowTargetState.hpp"
#include "DrawEditor/Gestures/GestureDraftProvider.hpp"
#include "DrawEditor/Gestures/GestureLifecycleSink.hpp"
#include "DrawEditor/Gestures/GestureModifiers.hpp"
#include "DrawEditor/Gestures/GestureThreshold.hpp"
#include "DrawEditor/Viewport/ViewportTransform.hpp"
#include "DrawGeometry/Point.hpp"
#include "DrawModel/EditorStore/Gestures/GestureID.hpp"
#include "DrawModel/Scene/ElementState.hpp"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace vantiro {

enum class GesturePhase : std::uint8_t { idle, pointing, active, finalized, cancelled };

class EditorGestureSession {
public:
    // Called with the committed states after a commit that recorded a transaction.
    using FinalizeCallback = std::function<void(const std::vector<ElementState>&)>;
    // Called whenever the published arrow target changes.
    using ArrowTargetCallback = std::function<void(const std::optional<ArrowTargetState>&)>;

    EditorGestureSession(std::shared_ptr<GestureLifecycleSink> sink, GestureThreshold threshold,
                         FinalizeCallback onDidFinalize = {}, ArrowTargetCallback onArrowTargetChange = {});

    EditorGestureSession(const EditorGestureSession&) = delete;
    EditorGestureSession& operator=(const EditorGestureSession&) = delete;

    // The press. A live gesture is cancelled first; a press that does not map to the scene leaves the
    // session idle. Nothing reaches the store.
    void begin(std::unique_ptr<GestureDraftProvider> provider, Point viewPoint,
               const ViewportTransform& transform, GestureModifiers modifiers, double timestamp);
    // A pointer movement while live; ignored when the point does not map.
    void drag(Point viewPoint, const ViewportTransform& transform, GestureModifiers modifiers,
              std::optional<double> timestamp = std::nullopt);
    // A modifier change while live; redrafts once the threshold was crossed.
    void updateModifiers(GestureModifiers modifiers, double timestamp);
    // The release: commits after meaningful movement, otherwise a click that stores nothing.
    void end(Point viewPoint, const ViewportTransform& transform, GestureModifiers modifiers,
             std::optional<double> timestamp = std::nullopt);
    // False only when the store refused to cancel; the session then stays live.
    bool cancel();
    // Ends the session in the phase, discarding any store gesture.
    void reset(GesturePhase phase);

    bool hasCrossedThreshold(Point viewPoint) const;
    void updateDraft();
    void commit(Point scenePoint);
    void publishArrowTargetState(const GestureDraftProvider* provider);

    GesturePhase phase() const { return phase_; }
    bool isLive() const { return phase_ == GesturePhase::pointing || phase_ == GesturePhase::active; }
    const std::optional<Point>& origin() const { return origin_; }
    const std::optional<Point>& originViewPoint() const { return originViewPoint_; }
    GestureModifiers baselineModifiers() const { return baselineModifiers_; }
    GestureModifiers currentModifiers() const { return currentModifiers_; }
    bool hasMeaningfulMovement() const { return hasMeaningfulMovement_; }
    const std::optional<GestureID>& activeGestureID() const { return activeGestureID_; }
    const std::optional<ArrowTargetState>& arrowTargetState() const { return arrowTargetState_; }
    const GestureThreshold& threshold() const { return threshold_; }
    const GestureDraftProvider* provider() const { return provider_.get(); }
    const std::optional<Point>& lastScenePoint() const { return lastScenePoint_; }
    double lastTimestamp() const { return lastTimestamp_; }
    bool hasBegunStoreGesture() const { return hasBegunStoreGesture_; }
    std::uint64_t nextGestureRawValue() const { return nextGestureRawValue_; }

private:
    void clear();
    bool beginStoreGesture();
    static bool outsideStorableRange(const GestureOperationError& error);

    GesturePhase phase_ = GesturePhase::idle;
    std::optional<Point> origin_;
    std::optional<Point> originViewPoint_;
    GestureModifiers baselineModifiers_;
    GestureModifiers currentModifiers_;
    bool hasMeaningfulMovement_ = false;
    std::optional<GestureID> activeGestureID_;
    std::optional<ArrowTargetState> arrowTargetState_;
    std::shared_ptr<GestureLifecycleSink> sink_;
    GestureThreshold threshold_;
    FinalizeCallback onDidFinalize_;
    ArrowTargetCallback onArrowTargetChange_;
    std::unique_ptr<GestureDraftProvider> provider_;
    std::optional<Point> lastScenePoint_;
    double lastTimestamp_ = 0.0;
    bool hasBegunStoreGesture_ = false;
    std::uint64_t nextGestureRawValue_ = 0;
    // The states of the last preview the store took: what a release commits when the final draft is a
    // zero-length line or leaves the range a document holds.
    std::optional<std::vector<ElementState>> lastPreviewStates_;
};

} // namespace vantiro
