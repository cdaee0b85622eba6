// The per-canvas view model the three canvas layers draw from: the committed scene and the live gesture
// preview of the store, the metrics and viewport, the session's selection and grid switch, and the
// overlays of the running pointer interactions, with what derives from them cached (the committed
// elements the static layer hides, the selection's presentation, handles and focused-group frame, the
// arrow binding hint and stub). It decides which layer redraws: each kind of change advances its own
// generation counter (wrapping, compared for inequality only), then `onChange` runs and the canvas asks
// each layer whether its counter moved. The projection never draws. Main thread only.
#pragma once

#include "DrawEditor/Canvas/CommittedBoundLabel.hpp"
#include "DrawEditor/Canvas/SelectionPresentation.hpp"
#include "DrawEditor/Gestures/ArrowBindingOverlays.hpp"
#include "DrawEditor/Gestures/ArrowTargetState.hpp"
#include "DrawEditor/Handles/SelectionGroupFrameOutline.hpp"
#include "DrawEditor/Handles/SelectionHandleLayout.hpp"
#include "DrawEditor/Marquee/MarqueeSelection.hpp"
#include "DrawEditor/Selection/EditorSelection.hpp"
#include "DrawEditor/Selection/SelectionHandles.hpp"
#include "DrawEditor/Viewport/CanvasMetrics.hpp"
#include "DrawEditor/Viewport/CanvasViewportState.hpp"
#include "DrawEditor/Viewport/Viewport.hpp"
#include "DrawEditor/Viewport/ViewportTransform.hpp"
#include "DrawModel/EditorStore/Gestures/GesturePreview.hpp"
#include "DrawModel/EditorStore/Store/EditorStore.hpp"
#include "DrawModel/Relationships/SceneLinkage.hpp"
#include "DrawModel/Scene/SceneSnapshot.hpp"
#include "DrawRendering/Labels/BoundLabelIndex.hpp"

#include <QMetaObject>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_set>
#include <vector>

namespace vantiro {

class EditorSession;

class CanvasProjection : public std::enable_shared_from_this<CanvasProjection> {
public:
    using IDs = std::unordered_set<ElementID>;

    // Reads the store, viewport state and session, builds the overlays, then connects to the signals of the
    // session, its store notifier and the viewport state (each slot holds the projection weakly). The
    // store is the session's. The session is not retained.
    static std::shared_ptr<CanvasProjection> make(std::shared_ptr<EditorStore> store, EditorSession& session,
                                                  std::shared_ptr<CanvasViewportState> viewportState,
                                                  const CanvasMetrics& metrics);
    CanvasProjection(const CanvasProjection&) = delete;
    CanvasProjection& operator=(const CanvasProjection&) = delete;
    ~CanvasProjection();

    const SceneSnapshot& snapshot() const { return snapshot_; }
    const std::optional<GesturePreview>& preview() const { return preview_; }
    const CanvasMetrics& metrics() const { return metrics_; }
    const Viewport& viewport() const { return viewport_; }
    const EditorSelection& selection() const { return selection_; }
    const IDs& selectedIDs() const { return selection_.ids(); }
    bool isGridVisible() const { return isGridVisible_; }
    const std::optional<MarqueeSelection>& marquee() const { return marquee_; }
    const std::optional<ActiveTransformAffordance>& activeTransformAffordance() const {
        return activeTransformAffordance_;
    }
    const std::optional<ArrowTargetState>& arrowTargetState() const { return arrowTargetState_; }
    const IDs& suppressedCommittedIDs() const { return suppressedCommittedIDs_; }
    const std::optional<ElementID>& activeTextEditID() const { return activeTextEditID_; }
    const BoundLabelMap& activeLabelOverrides() const { return activeLabelOverrides_; }
    const std::optional<SelectionHandleLayout>& handleLayout() const { return handleLayout_; }
    const std::optional<SelectionGroupFrameOutline>& focusedGroupFrame() const { return focusedGroupFrame_; }
    const SelectionPresentation& selectionPresentation() const { return selectionPresentation_; }
    const std::optional<ArrowBindingHint>& arrowBindingHint() const { return arrowBindingHint_; }
    const std::optional<ArrowBindingStub>& arrowBindingStub() const { return arrowBindingStub_; }
    ViewportTransform transform() const { return ViewportTransform(viewport_, metrics_); }
    // Containers' committed labels, from an index of the committed scene built on the first question after
    // each committed change. Valid while the projection lives; main thread only.
    CommittedBoundLabel committedBoundLabel() const;

    std::uint64_t staticGeneration() const { return staticGeneration_; }
    std::uint64_t draftGeneration() const { return draftGeneration_; }
    std::uint64_t interactionGeneration() const { return interactionGeneration_; }
    std::uint64_t cacheResetGeneration() const { return cacheResetGeneration_; }

    // Called after every published change.
    std::function<void()> onChange;

    void updateMetrics(const CanvasMetrics& metrics);
    void setMarquee(const std::optional<MarqueeSelection>& marquee);
    void setArrowTargetState(const std::optional<ArrowTargetState>& state);
    // A live label edit: the text element (when present, not deleted and given a container) overrides its
    // container's label; anything else clears the overrides.
    void setActiveLabelOverride(const std::optional<Element>& text,
                                const std::optional<ElementID>& containerID);
    // The canvas view's write of the dragged handle; a different value advances the interaction counter.
    void applyActiveTransformAffordance(const std::optional<ActiveTransformAffordance>& affordance);
    void invalidateDraftLayer();
    void invalidateInteractionLayer();
    // Clears the pointer overlays and ends every connection; no counter moves, no onChange. Repeatable.
    void tearDown();

    // What the connections deliver; public so that a host can drive them directly.
    void handleStoreEvent(const EditorStoreEvent& event);
    // No comparison: every viewport report redraws the three layers.
    void handleViewportChange(const Viewport& viewport);
    void handleSelectionChange(const EditorSelection& selection);
    void handleGridVisibilityChange(bool isVisible);
    void handleTextEditChange(const std::optional<ElementID>& editedID);

    // Committed elements the static layer must not draw: every previewed committed element (deleted
    // states included) and the element under text edit.
    static IDs suppressedCommittedIDs(const SceneSnapshot& snapshot,
                                      const std::optional<GesturePreview>& preview,
                                      const std::optional<ElementID>& editedID);
    // The same over the snapshot's identifiers, given as a set.
    static IDs suppressedCommittedIDs(const IDs& committedIDs, const std::optional<GesturePreview>& preview,
                                      const std::optional<ElementID>& editedID);

    // Counters wrap.
    static std::uint64_t advanced(std::uint64_t generation) { return generation + 1; }

private:
    struct Overlays {
        SelectionPresentation selectionPresentation;
        std::optional<SelectionHandleLayout> handleLayout;
        std::optional<SelectionGroupFrameOutline> focusedGroupFrame;
        std::optional<ArrowBindingHint> arrowBindingHint;
        std::optional<ArrowBindingStub> arrowBindingStub;

        bool operator==(const Overlays&) const = default;
    };

    CanvasProjection(std::shared_ptr<EditorStore> store, EditorSession& session,
                     std::shared_ptr<CanvasViewportState> viewportState, const CanvasMetrics& metrics);
    void connectSources(EditorSession& session);

    // The selection less the element under text edit: none when that takes nothing away, so that the
    // selection's shared identifier set is used as it is.
    std::optional<EditorSelection> withoutEditedElement() const;
    Overlays computeOverlays() const;
    bool holdsOverlays(const Overlays& overlays) const;
    std::optional<ArrowBindingHint> computeHint(const ViewportTransform& transform) const;
    void storeOverlays(Overlays overlays);
    void rebuildOverlays();
    // Stores and advances the interaction counter only when something differs.
    void refreshOverlays();
    void refreshSuppression();
    // The rule over the committed positions (a preview update costs the preview's size, not the scene's).
    IDs computeSuppression();
    // Where the identifier stands in the committed scene: a preview state's position answers for a state
    // that stays where its committed element is (every state of a move), the cached index for the rest.
    std::optional<std::size_t> committedPosition(const ElementID& id, std::optional<std::int64_t> hint) const;
    const SceneLinkage& committedLinkage() const;
    // The committed scene with the preview laid over it, read through the committed linkage.
    PreviewLinkage livePreview() const;
    // The selected elements as SelectedElementStates::of gives them, found through the committed index.
    std::vector<Element> liveSelectedStates(const IDs& selected) const;
    // The preview's first state of the identifier, else the committed element; none when that is deleted.
    std::optional<Element> liveState(const ElementID& id) const;
    void changed();
    bool hasPreviewStates() const { return preview_ && !preview_->states.empty(); }

    SceneSnapshot snapshot_;
    std::optional<GesturePreview> preview_;
    CanvasMetrics metrics_;
    Viewport viewport_;
    EditorSelection selection_;
    bool isGridVisible_ = false;
    std::optional<MarqueeSelection> marquee_;
    std::optional<ActiveTransformAffordance> activeTransformAffordance_;
    std::optional<ArrowTargetState> arrowTargetState_;
    IDs suppressedCommittedIDs_;
    // Built on first use after each committed change.
    std::optional<ElementID> activeTextEditID_;
    BoundLabelMap activeLabelOverrides_;
    std::optional<SelectionHandleLayout> handleLayout_;
    std::optional<SelectionGroupFrameOutline> focusedGroupFrame_;
    std::optional<ArrowBindingHint> arrowBindingHint_;
    std::optional<ArrowBindingStub> arrowBindingStub_;
    std::uint64_t staticGeneration_ = 0;
    std::uint64_t draftGeneration_ = 0;
    std::uint64_t interactionGeneration_ = 0;
    std::uint64_t cacheResetGeneration_ = 0;
    std::shared_ptr<EditorStore> store_;
    std::shared_ptr<CanvasViewportState> viewportState_;
    // Dropped by tearDown; a connection whose sender has gone is dropped by Qt.
    std::vector<QMetaObject::Connection> connections_;
    SelectionPresentation selectionPresentation_;
    // Written while the overlays are computed.
    mutable SelectionTraceCache traceCache_;
    // The live selected elements the overlays were last computed from; dropped by every change of the
    // scene, preview, selection or edited element.
    mutable std::optional<std::vector<Element>> selectedStates_;
};

} // namespace vantiro
