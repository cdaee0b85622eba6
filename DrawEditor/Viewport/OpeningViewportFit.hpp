// A window's viewport while its document opens: once the canvas has reported its size, the viewport moves
// to OpeningViewport's choice, and follows the canvas's later sizes (the window settling on the screen)
// until anything else moves the viewport. Content visible at the initial viewport leaves it alone.
#pragma once

#include "DrawEditor/Viewport/CanvasViewportState.hpp"
#include "DrawGeometry/Rect.hpp"

#include <QMetaObject>

#include <optional>
#include <vector>

namespace vantiro {

class OpeningViewportFit {
public:
    // The state must outlive this object, which stays at work until the viewport moves otherwise.
    OpeningViewportFit(CanvasViewportState& state, std::vector<Rect> content);
    ~OpeningViewportFit();
    OpeningViewportFit(const OpeningViewportFit&) = delete;
    OpeningViewportFit& operator=(const OpeningViewportFit&) = delete;

    bool isFollowing() const { return following_; }

private:
    void stateDidChange();
    void stop();

    CanvasViewportState& state_;
    std::vector<Rect> content_;
    std::optional<CanvasMetrics> fittedTo_;
    bool following_ = true;
    QMetaObject::Connection connection_;
};

} // namespace vantiro
