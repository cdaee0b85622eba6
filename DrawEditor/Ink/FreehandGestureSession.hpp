// The pencil's stroke, one session per canvas: the press makes the free-draw element at once and opens a
// live store gesture "Add Stroke", every drag grows the element's ink and refreshes the preview, and the
// release closes a stroke that ends near its start, turns a single point into a dot and commits one undoable
// change. The new stroke is never selected. Whatever fails (the store refusing, a stroke too long to
// coarsen, ink that no longer makes an element) cancels the stroke silently: the preview goes, the
// selection from before the press returns and the drawing is as it was.
#pragma once

#include "DrawEditor/Gestures/GestureLifecycleSink.hpp"
#include "DrawEditor/Ink/FreehandStrokeContext.hpp"
#include "DrawEditor/Ink/InkInputSample.hpp"
#include "DrawEditor/Ink/InkPathBuilder.hpp"
#include "DrawEditor/Selection/EditorSelection.hpp"
#include "DrawEditor/Session/EditorSession.hpp"
#include "DrawGeometry/Scalar.hpp"
#include "DrawModel/EditorStore/Gestures/GestureID.hpp"
#include "DrawModel/Element/Element.hpp"
#include "DrawModel/Values/ElementID.hpp"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>

namespace vantiro {

enum class FreehandGesturePhase : std::uint8_t { idle, drawing, finalized, cancelled };

class FreehandGestureSession {
public:
    static const std::string& undoLabel();
    // In view points; divided by the zoom of the stroke's frame.
    static constexpr double decimationViewDistance = 0.5;
    static constexpr double closeViewDistance = 8.0;
    static constexpr Scalar stylusStreamline = Scalar::constant(0.2);
    static constexpr Scalar simulatedStreamline = Scalar::constant(0.5);

    FreehandGestureSession(std::shared_ptr<GestureLifecycleSink> sink, EditorSession& session);

    FreehandGestureSession(const FreehandGestureSession&) = delete;
    FreehandGestureSession& operator=(const FreehandGestureSession&) = delete;

    // The press. An open stroke is cancelled first. True when the new stroke is open and previewed.
    bool begin(const FreehandStrokeContext& context, const InkInputSample& sample);
    // The samples of one drag, in time order.
    void extend(std::span<const InkInputSample> samples);
    // The release's samples; finishes the ink and commits.
    void end(std::span<const InkInputSample> samples);
    // Abandons an open stroke (the window deactivating); nothing otherwise.
    void cancel();
    // Ends in the phase, forgetting the stroke; the gesture counter is kept.
    void reset(FreehandGesturePhase phase);

    FreehandGesturePhase phase() const { return phase_; }
    const std::optional<GestureID>& activeGestureID() const { return activeGestureID_; }
    const std::optional<ElementID>& insertionID() const { return insertionID_; }
    const EditorSelection::IDs& baselineSelection() const { return baselineSelection_; }
    const std::optional<InkPathBuilder>& builder() const { return builder_; }
    const std::optional<FreehandStrokeContext>& context() const { return context_; }
    const std::optional<Element>& prototype() const { return prototype_; }
    const std::optional<Scalar>& closeDistance() const { return closeDistance_; }
    bool hasBegunStoreGesture() const { return hasBegunStoreGesture_; }
    std::uint64_t nextGestureRawValue() const { return nextGestureRawValue_; }

private:
    // The samples appended to the stroke; false, with the gesture cancelled, when there is no builder or it
    // failed.
    bool appendedOrCancelled(std::span<const InkInputSample> samples);
    // The prototype with the ink of the runs, or nothing when they no longer make an element.
    std::optional<Element> strokeElement(const InkPathBuilder::Runs& runs) const;

    FreehandGesturePhase phase_ = FreehandGesturePhase::idle;
    std::optional<GestureID> activeGestureID_;
    std::optional<ElementID> insertionID_;
    EditorSelection::IDs baselineSelection_;
    std::optional<InkPathBuilder> builder_;
    std::shared_ptr<GestureLifecycleSink> sink_;
    EditorSession& session_;
    std::optional<FreehandStrokeContext> context_;
    std::optional<Element> prototype_;
    std::optional<Scalar> closeDistance_;
    bool hasBegunStoreGesture_ = false;
    std::uint64_t nextGestureRawValue_ = 0;
};

} // namespace vantiro
