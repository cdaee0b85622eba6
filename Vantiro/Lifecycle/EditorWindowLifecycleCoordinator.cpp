/*
 * Asks the opacity drag and then the canvas to settle before a window loses activation or closes,
 * and turns their answers into one outcome. A close that may go ahead sets isPreparedForClose_,
 * which canvasWillDetach() later reads to pick the teardown, so the preparation has to come before
 * the detach. The canvas is borrowed: its pointer is set on attach and cleared on detach.
 */
#include "Vantiro/Lifecycle/EditorWindowLifecycleCoordinator.hpp"

#include "DrawEditor/Style/StyleOpacityGesture.hpp"
#include "Platform/Log/Logger.hpp"
#include "Vantiro/Document/MainThread.hpp"

namespace vantiro {

namespace {

const Log::Logger& lifecycleLogger() {
    static const Log::Logger logger("com.vantiro.mac.editor", "window-lifecycle");
    return logger;
}

} // namespace

EditorWindowLifecycleCoordinator::OpacityCancel
EditorWindowLifecycleCoordinator::cancellingOpacityGesture(StyleOpacityGesture& gesture) {
    // An inactive gesture counts as settled, and cancel() runs only on an active one. The gesture
    // is captured by reference.
    return [&gesture] { return !gesture.isActive() || gesture.cancel(); };
}

void EditorWindowLifecycleCoordinator::canvasDidAttach(WindowLifecycleCanvas& canvas) {
    MainThread::require("EditorWindowLifecycleCoordinator::canvasDidAttach");
    canvas_ = &canvas;
    isPreparedForClose_ = false;
}

void EditorWindowLifecycleCoordinator::canvasWillDetach(WindowLifecycleCanvas& canvas) {
    MainThread::require("EditorWindowLifecycleCoordinator::canvasWillDetach");
    // A canvas that was already replaced, for example A detaching after B attached, only has its
    // own interactions torn down; the current canvas and the close flag stay untouched.
    if (canvas_ != &canvas) {
        canvas.tearDownInteractions();
        return;
    }
    if (isPreparedForClose_)
        canvas.tearDownAfterClose();
    else
        canvas.tearDownInteractions();
    isPreparedForClose_ = false;
    canvas_ = nullptr;
}

WindowDeactivationOutcome EditorWindowLifecycleCoordinator::prepareForDeactivation() {
    MainThread::require("EditorWindowLifecycleCoordinator::prepareForDeactivation");
    const bool opacitySettled = !cancelOpacityInteraction_ || cancelOpacityInteraction_();
    // The canvas is deactivated even when the opacity drag refused: the window resigns regardless.
    const EditorCanvasDeactivationOutcome canvas =
        canvas_ != nullptr ? canvas_->deactivate() : EditorCanvasDeactivationOutcome::idle();
    // An opacity refusal hides the canvas outcome: if both refuse, only opacityInteraction is
    // logged and returned.
    if (!opacitySettled) {
        logRefusal("deactivate", WindowLifecycleRefusalCategory::opacityInteraction);
        return WindowDeactivationOutcome::refused(WindowLifecycleRefusalCategory::opacityInteraction);
    }
    switch (canvas.kind()) {
    case EditorCanvasDeactivationOutcome::Kind::idle:
        return WindowDeactivationOutcome::idle();
    case EditorCanvasDeactivationOutcome::Kind::cancelled:
        return WindowDeactivationOutcome::cancelled();
    case EditorCanvasDeactivationOutcome::Kind::blocked:
        break;
    }
    // Only a blocked canvas gets here, so failure() is read for no other kind.
    const WindowLifecycleRefusalCategory category = WindowLifecycleRefusalCategories::from(canvas.failure());
    logRefusal("deactivate", category);
    return WindowDeactivationOutcome::refused(category);
}

WindowClosePreparation EditorWindowLifecycleCoordinator::prepareForClose() {
    MainThread::require("EditorWindowLifecycleCoordinator::prepareForClose");
    // Unlike a deactivation, a refused close stops here and leaves the canvas untouched, since the
    // window stays open.
    if (cancelOpacityInteraction_ && !cancelOpacityInteraction_()) {
        logRefusal("close", WindowLifecycleRefusalCategory::opacityInteraction);
        return WindowClosePreparation::refused(WindowLifecycleRefusalCategory::opacityInteraction);
    }
    // With no canvas there is nothing more to settle, so the close may go ahead; the next attach
    // clears the flag set here.
    if (canvas_ == nullptr) {
        isPreparedForClose_ = true;
        return WindowClosePreparation::ready();
    }
    const EditorCanvasClosePreparation canvas = canvas_->prepareForClose();
    switch (canvas.kind()) {
    case EditorCanvasClosePreparation::Kind::ready:
        isPreparedForClose_ = true;
        return WindowClosePreparation::ready();
    case EditorCanvasClosePreparation::Kind::readyAfterDurableTextEdit:
        // The flag is set in this case too: the bridge's repeated close skips this method, and the
        // detach that follows must still choose the close teardown.
        isPreparedForClose_ = true;
        return WindowClosePreparation::readyAfterDurableTextEdit();
    case EditorCanvasClosePreparation::Kind::blocked:
        break;
    }
    const WindowLifecycleRefusalCategory category = WindowLifecycleRefusalCategories::from(canvas.failure());
    logRefusal("close", category);
    return WindowClosePreparation::refused(category);
}

void EditorWindowLifecycleCoordinator::logRefusal(std::string_view stage,
                                                  WindowLifecycleRefusalCategory category) const {
    lifecycleLogger().error(
        "window lifecycle refused stage={} category={}",
        {Log::Word::named(stage), Log::Word::named(WindowLifecycleRefusalCategories::logText(category))});
}

} // namespace vantiro
