/*
 * Drives a pencil stroke from begin through extend to end, sending each new state of its element
 * to the gesture sink. begin makes the first element and keeps it as prototype_; later calls
 * append samples to builder_ and rebuild the element from the prototype and the builder's runs.
 * phase_ gates the calls: outside drawing, extend, end and cancel do nothing. Once a stroke is
 * open its failures go through cancel, and reset clears all per-stroke fields together.
 */
#include "DrawEditor/Ink/FreehandGestureSession.hpp"

#include "DrawModel/Element/Edits/FreeDrawEdits.hpp"

#include <cmath>

namespace vantiro {

const std::string& FreehandGestureSession::undoLabel() {
    static const std::string label = "Add Stroke";
    return label;
}

FreehandGestureSession::FreehandGestureSession(std::shared_ptr<GestureLifecycleSink> sink,
                                               EditorSession& session)
    : sink_(std::move(sink)), session_(session) {}

bool FreehandGestureSession::begin(const FreehandStrokeContext& context, const InkInputSample& sample) {
    // Cancelling puts the old stroke's baseline selection back before the new baseline is read
    // below.
    if (phase_ == FreehandGesturePhase::drawing)
        cancel();

    const double zoom = context.transform.viewport().zoom().value();
    // Dividing by the zoom keeps both distances constant on screen: at zoom 2, 0.5 and 8 view
    // points become 0.25 and 4 scene units. Zoom 0 is caught before the division.
    const std::optional<Scalar> tolerance =
        zoom == 0.0 ? std::nullopt : Scalar::make(decimationViewDistance / zoom);
    const std::optional<Scalar> closing = zoom == 0.0 ? std::nullopt : Scalar::make(closeViewDistance / zoom);
    if (!tolerance || !closing) {
        reset(FreehandGesturePhase::idle);
        return false;
    }

    const bool isStylus = context.device == InkDeviceKind::stylus;
    std::optional<FreeDrawStrokeOptions> options = FreeDrawStrokeOptions::make(
        context.variability, isStylus ? stylusStreamline : simulatedStreamline, JSONObject());
    if (!options) {
        reset(FreehandGesturePhase::idle);
        return false;
    }

    // The first sample must already give valid ink. Up to the creation of the element no store
    // gesture exists, so a failure needs only reset, not cancel.
    std::optional<InkPathBuilder> builder =
        InkPathBuilder::fromFirstSample(sample.point, sample.pressure, isStylus, *tolerance);
    std::optional<InkPath> path =
        builder && !builder->hasFailed() ? InkPathBuilder::inkPath(builder->runs()) : std::nullopt;
    if (!path) {
        reset(FreehandGesturePhase::idle);
        return false;
    }

    ElementFactoryOptions factoryOptions;
    factoryOptions.style = context.style;
    factoryOptions.angle = Angle::zero();
    factoryOptions.relationships = ElementRelationships::empty();
    std::expected<Element, ElementFactoryError> element = context.factory.makeFreeDraw(
        ElementFactory::FreeDrawContent{
            .samples = std::move(*path),
            .simulatePressure = !isStylus,
            .strokeOptions = std::move(*options),
            .extraProperties = JSONObject(),
        },
        factoryOptions);
    if (!element) {
        reset(FreehandGesturePhase::idle);
        return false;
    }

    // Raised only once the element exists and not set back by reset, so the first gesture is 1 and
    // no later stroke of this session reuses an id.
    ++nextGestureRawValue_;
    const GestureID gestureID{nextGestureRawValue_};
    activeGestureID_ = gestureID;
    insertionID_ = element->id();
    context_ = context;
    builder_ = std::move(builder);
    prototype_ = *element;
    closeDistance_ = closing;
    // The phase and the baseline must be set before the sink is called: cancel acts only while
    // drawing and restores the selection from the baseline.
    phase_ = FreehandGesturePhase::drawing;
    baselineSelection_ = session_.selectedIDs();

    // On a refusal hasBegunStoreGesture_ is still false, so cancel restores the selection without
    // asking the sink to cancel a gesture it did not open.
    if (!sink_->begin(gestureID, undoLabel(), {GestureTarget::insertion(element->id())})) {
        cancel();
        return false;
    }
    // Set before the first update, so that a refused preview also cancels the gesture in the sink.
    hasBegunStoreGesture_ = true;
    if (!sink_->update(gestureID, {ElementState{*element, context.position}})) {
        cancel();
        return false;
    }
    session_.clearSelection();
    return true;
}

std::optional<Element> FreehandGestureSession::strokeElement(const InkPathBuilder::Runs& runs) const {
    const std::optional<InkPath> path = InkPathBuilder::inkPath(runs);
    if (!path)
        return std::nullopt;
    // Each rebuild starts from the prototype of the press, not from the last preview, so the runs
    // must hold the whole stroke so far.
    std::expected<Element, ElementMutationError> element =
        ElementEdits::replacingInkPath(*prototype_, *path, std::nullopt, context_->factory.providers());
    if (!element)
        return std::nullopt;
    return std::move(*element);
}

bool FreehandGestureSession::appendedOrCancelled(std::span<const InkInputSample> samples) {
    if (builder_) {
        builder_->append(samples);
        if (!builder_->hasFailed())
            return true;
    }
    // This resets the session, so after false a caller must return without touching builder_,
    // context_ or activeGestureID_.
    cancel();
    return false;
}

void FreehandGestureSession::extend(std::span<const InkInputSample> samples) {
    if (phase_ != FreehandGesturePhase::drawing || samples.empty() || !prototype_ || !context_ ||
        !activeGestureID_)
        return;
    if (!appendedOrCancelled(samples))
        return;
    std::optional<Element> element = strokeElement(builder_->runs());
    if (!element ||
        !sink_->update(*activeGestureID_, {ElementState{std::move(*element), context_->position}}))
        cancel();
}

void FreehandGestureSession::end(std::span<const InkInputSample> samples) {
    if (phase_ != FreehandGesturePhase::drawing || !prototype_ || !context_ || !closeDistance_ ||
        !activeGestureID_)
        return;
    // Unlike extend, end accepts an empty batch, because a release without new samples must still
    // commit the stroke.
    if (!appendedOrCancelled(samples))
        return;
    // Closing and dot completion work on the runs taken from the builder, in this order. If no
    // runs come out, no element is made and the stroke is cancelled.
    std::optional<InkPathBuilder::Runs> runs = InkPathBuilder::closed(builder_->runs(), *closeDistance_);
    if (runs)
        runs = InkPathBuilder::completingDot(*runs);
    std::optional<Element> element = runs ? strokeElement(*runs) : std::nullopt;
    if (!element) {
        cancel();
        return;
    }
    const std::int64_t position = context_->position;
    // Copied out because reset clears context_ before the policy is read below.
    const FreehandToolPolicy toolPolicy = context_->toolPolicy;
    const auto committed = sink_->commit(*activeGestureID_, {ElementState{std::move(*element), position}});
    // The result has two layers: an empty outer one cancels the stroke, while an empty inner one
    // still finalizes it but leaves the tool as it is.
    if (!committed) {
        cancel();
        return;
    }
    // Resetting first means that a cancel arriving during the session calls below would find no
    // open stroke and do nothing.
    reset(FreehandGesturePhase::finalized);
    session_.clearSelection();
    if (committed->has_value() && toolPolicy == FreehandToolPolicy::revertsAfterCommit)
        session_.revertToolAfterCreation();
}

void FreehandGestureSession::cancel() {
    if (phase_ != FreehandGesturePhase::drawing)
        return;
    if (hasBegunStoreGesture_ && activeGestureID_)
        (void)sink_->cancel(*activeGestureID_);
    // Must come before reset, which clears baselineSelection_.
    session_.select(baselineSelection_);
    reset(FreehandGesturePhase::cancelled);
}

void FreehandGestureSession::reset(FreehandGesturePhase phase) {
    phase_ = phase;
    activeGestureID_.reset();
    insertionID_.reset();
    baselineSelection_.clear();
    builder_.reset();
    context_.reset();
    prototype_.reset();
    closeDistance_.reset();
    hasBegunStoreGesture_ = false;
}

} // namespace vantiro
