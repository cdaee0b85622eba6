/*
 * At each willChange that brings new metrics, checks whether the viewport is still where the last
 * fit put it. fittedTo_ keeps the metrics of that fit, so choosing again for them gives the
 * expected viewport; a difference ends the following for good.
 */
#include "DrawEditor/Viewport/OpeningViewportFit.hpp"

#include "DrawEditor/Viewport/OpeningViewport.hpp"

#include <QObject>

namespace vantiro {

OpeningViewportFit::OpeningViewportFit(CanvasViewportState& state, std::vector<Rect> content)
    : state_(state), content_(std::move(content)) {
    if (content_.empty()) {
        following_ = false;
        return;
    }
    connection_ = QObject::connect(&state_, &CanvasViewportState::willChange, [this] { stateDidChange(); });
    // Metrics may have been reported before this object existed, so the first check does not wait
    // for a signal.
    stateDidChange();
}

OpeningViewportFit::~OpeningViewportFit() {
    QObject::disconnect(connection_);
}

void OpeningViewportFit::stateDidChange() {
    if (!following_)
        return;
    const std::optional<CanvasMetrics>& metrics = state_.metrics();
    if (!metrics || metrics == fittedTo_)
        return;
    if (state_.viewport() != Viewport::initial() && !fittedTo_) {
        // Moved before the canvas had a size: not ours to move any more.
        stop();
        return;
    }
    if (fittedTo_ && state_.viewport() != OpeningViewport::choose(content_, *fittedTo_)) {
        stop();
        return;
    }
    const Viewport chosen = OpeningViewport::choose(content_, *metrics);
    if (chosen == Viewport::initial() && !fittedTo_) {
        // Some content shows where every window opens.
        stop();
        return;
    }
    // Recorded before setViewport, whose willChange calls stateDidChange again at once: the
    // metrics then match and the nested call returns.
    fittedTo_ = metrics;
    state_.setViewport(chosen);
}

void OpeningViewportFit::stop() {
    following_ = false;
    QObject::disconnect(connection_);
}

} // namespace vantiro
