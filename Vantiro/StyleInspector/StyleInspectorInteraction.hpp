// The one way by which a window's style inspector changes anything: discrete style commands (a menu
// choice, a colour pick) and the live opacity drag, whose phases pass a small state machine so that the
// opacity gesture never sees an unbalanced sequence. One per window, shared by every view of its inspector.
#pragma once

#include "DrawEditor/Style/StyleCommandActions.hpp"
#include "DrawEditor/Style/StyleCommandInvocation.hpp"
#include "DrawEditor/Style/StyleOpacityGesture.hpp"
#include "DrawModel/Element/Records/Opacity.hpp"
#include "Vantiro/StyleInspector/StyleOpacityPhase.hpp"

#include <functional>
#include <memory>

namespace vantiro {

class StyleInspectorInteraction {
public:
    // True when the command ran without error, whatever it changed.
    using DispatchAction = std::function<bool(const StyleCommandInvocation&)>;
    // True when a drag has started.
    using BeginOpacity = std::function<bool()>;
    using UpdateOpacity = std::function<void(Opacity)>;
    using CommitOpacity = std::function<void()>;
    // False when the cancellation was refused.
    using CancelOpacity = std::function<bool()>;

    StyleInspectorInteraction(DispatchAction dispatchAction, BeginOpacity beginOpacity,
                              UpdateOpacity updateOpacity, CommitOpacity commitOpacity,
                              CancelOpacity cancelOpacity);

    // Over a window's style command actions and its one opacity gesture, which the interaction then keeps
    // alive with it.
    static std::shared_ptr<StyleInspectorInteraction> bound(StyleCommandActions actions,
                                                            std::shared_ptr<StyleOpacityGesture> gesture);

    bool dispatchAction(const StyleCommandInvocation& invocation) const;
    // Phases out of order (an update, commit or cancel while idle, a begin while dragging) answer false
    // and reach nothing.
    bool handleOpacity(const StyleOpacityPhase& phase);
    // True when no drag runs or its cancellation was accepted.
    bool cancelActiveOpacityGesture();
    // Who hears that cancelActiveOpacityGesture ended a running drag (the window deactivating or closing,
    // Escape in the panel): the control that began it, which still holds its knob where the drag left it.
    // Set by that control once its begin is accepted; dropped when the drag ends.
    void setOnOpacityCancelledElsewhere(std::function<void()> observer) {
        cancelledElsewhere_ = std::move(observer);
    }
    bool isOpacityGestureActive() const { return isOpacityGestureActive_; }

private:
    bool cancel();

    DispatchAction dispatchAction_;
    BeginOpacity beginOpacity_;
    UpdateOpacity updateOpacity_;
    CommitOpacity commitOpacity_;
    CancelOpacity cancelOpacity_;
    bool isOpacityGestureActive_ = false;
    std::function<void()> cancelledElsewhere_;
};

} // namespace vantiro
