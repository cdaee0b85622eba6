/*
 * Turns pencil presses, drags and releases into ink samples and feeds them to a stroke session,
 * which shares its gesture sink with this class. The device kind taken from the press is used to
 * convert the later readings, and it is held together with the compression guard until the stroke
 * finishes or is cancelled.
 */
#include "DrawEditor/CanvasView/FreehandInteraction.hpp"

#include "DrawEditor/Ink/FreehandStrokeContext.hpp"
#include "DrawEditor/Ink/InkInputSample.hpp"

namespace vantiro {

namespace {

// A store that has no gesture under this identifier has nothing left to cancel.
bool isNothingToCancel(const GestureOperationError& error) {
    const auto* gestureError = error.getIf<GestureError>();
    return gestureError != nullptr &&
           (std::holds_alternative<GestureError::NoActiveGesture>(gestureError->value) ||
            std::holds_alternative<GestureError::GestureIDMismatch>(gestureError->value));
}

} // namespace

// Members initialise in declaration order, so sink_ copies the pointer before stroke_ takes it by
// move.
FreehandInteraction::FreehandInteraction(const CanvasInteractionContext& context,
                                         std::shared_ptr<GestureLifecycleSink> sink)
    : context_(context), sink_(sink), stroke_(std::move(sink), context.session()) {}

bool FreehandInteraction::begin(const CanvasPointerEvent& press, Point) {
    if (!press.inkReading || context_.session().activeTool() != ToolID::pencil)
        return false;
    const InkDeviceKind device = press.inkReading->deviceKind();
    const ViewportTransform transform = context_.canvasTransform();
    const std::vector<InkInputSample> samples =
        InkInputSample::samples(*press.inkReading, {}, device, transform);
    if (samples.empty())
        return false;
    const FreehandStrokeContext strokeContext = FreehandStrokeContext::forPress(
        device, context_.drawingDefaults().drawingDefaults(), context_.store(), transform);
    if (!stroke_.begin(strokeContext, samples.front()))
        return false;
    device_ = device;
    // Reached only once the stroke has begun, so a refused press leaves Qt's settings alone.
    if (!compression_)
        compression_.emplace();
    return true;
}

void FreehandInteraction::move(const CanvasPointerEvent& event) {
    // Qt keeps no queue of the drags merged into this one: nothing is drained.
    if (device_ && event.inkReading)
        stroke_.extend(InkInputSample::samples(*event.inkReading, {}, *device_, context_.canvasTransform()));
}

void FreehandInteraction::finish(const CanvasPointerEvent& event) {
    std::vector<InkInputSample> samples;
    if (device_ && event.inkReading)
        samples = InkInputSample::samples(*event.inkReading, {}, *device_, context_.canvasTransform());
    // The stroke is ended even when the release carries no reading; the sample list is then empty.
    stroke_.end(samples);
    device_.reset();
    compression_.reset();
}

bool FreehandInteraction::cancel() {
    if (stroke_.phase() == FreehandGesturePhase::drawing) {
        if (stroke_.hasBegunStoreGesture() && stroke_.activeGestureID()) {
            // A failure other than a missing or mismatched gesture returns early with the stroke,
            // device and guard untouched, so the interaction stays live and cancel can be called
            // again.
            const auto cancelled = sink_->cancel(*stroke_.activeGestureID());
            if (!cancelled && !isNothingToCancel(cancelled.error()))
                return false;
        }
        context_.session().select(stroke_.baselineSelection());
        stroke_.reset(FreehandGesturePhase::cancelled);
    }
    // Runs for a stroke that is not drawing too, so cancelling when idle succeeds.
    device_.reset();
    compression_.reset();
    return true;
}

} // namespace vantiro
