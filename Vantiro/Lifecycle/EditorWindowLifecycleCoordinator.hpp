// One window's guard against losing work to a deactivation or a close: the inspector's opacity drag is
// cancelled first, then the canvas settles its gestures and text edit; every refusal is logged with the
// stage and the category. It also tears the canvas down the right way when the canvas goes: after a close
// it prepared, or as a plain interaction teardown.
#pragma once

#include "Vantiro/Lifecycle/WindowClosePreparation.hpp"
#include "Vantiro/Lifecycle/WindowDeactivationOutcome.hpp"
#include "Vantiro/Lifecycle/WindowLifecycleCanvas.hpp"

#include <functional>
#include <string_view>

namespace vantiro {

class StyleOpacityGesture;

class EditorWindowLifecycleCoordinator {
public:
    // True when no opacity drag runs or it was cancelled; false when the cancel was refused.
    using OpacityCancel = std::function<bool()>;

    explicit EditorWindowLifecycleCoordinator(OpacityCancel cancelOpacityInteraction)
        : cancelOpacityInteraction_(std::move(cancelOpacityInteraction)) {}

    // The cancel over a window's opacity drag; the gesture must outlive the coordinator.
    static OpacityCancel cancellingOpacityGesture(StyleOpacityGesture& gesture);

    // The canvas reports itself when attached and before it goes; it is not used after its detach.
    void canvasDidAttach(WindowLifecycleCanvas& canvas);
    void canvasWillDetach(WindowLifecycleCanvas& canvas);

    WindowDeactivationOutcome prepareForDeactivation();
    WindowClosePreparation prepareForClose();
    // One error-level line: stage "deactivate" or "close".
    void logRefusal(std::string_view stage, WindowLifecycleRefusalCategory category) const;

    bool isPreparedForClose() const { return isPreparedForClose_; }
    const WindowLifecycleCanvas* canvas() const { return canvas_; }

private:
    WindowLifecycleCanvas* canvas_ = nullptr;
    OpacityCancel cancelOpacityInteraction_;
    bool isPreparedForClose_ = false;
};

} // namespace vantiro
