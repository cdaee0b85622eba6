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
#include <optional>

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
    // A slider control's phase: an accepted begin makes the control the drag's holder, and the drag
    // remembers whom to tell when cancelActiveOpacityGesture ends it (the window deactivating or closing,
    // Escape in the panel), since that control still holds its knob where the drag left it.
    bool handleOpacity(const StyleOpacityPhase& phase, const void* holder,
                       std::function<void()> cancelledElsewhere);
    // True when no drag runs or its cancellation was accepted.
    bool cancelActiveOpacityGesture();

    // The inspector's one record of the running drag: the interaction's own answer and the tracking of
    // the control that began it are both read here.
    bool isOpacityGestureActive() const { return drag_.has_value(); }
    bool isOpacityDragHeldBy(const void* holder) const {
        return holder != nullptr && drag_ && drag_->holder == holder;
    }

private:
    // From an accepted begin until the commit or an accepted cancel.
    struct OpacityDrag {
        const void* holder = nullptr;
        std::function<void()> cancelledElsewhere;
    };

    bool cancel();

    DispatchAction dispatchAction_;
    BeginOpacity beginOpacity_;
    UpdateOpacity updateOpacity_;
    CommitOpacity commitOpacity_;
    CancelOpacity cancelOpacity_;
    std::optional<OpacityDrag> drag_;
};

} // namespace vantiro
