#include "DrawEditor/Viewport/CanvasViewportState.hpp"

#include <QMetaObject>
#include <QPointer>
#include <QThread>

#include <utility>

namespace vantiro {

CanvasViewportState::CanvasViewportState(const Viewport& viewport)
    : viewport_(viewport), scheduleMetricsPublication_([this](std::function<void()> action) {
          // Queued on this object's thread: runs after the current event, and never once the state is gone.
          QMetaObject::invokeMethod(this, std::move(action), Qt::QueuedConnection);
      }) {}

void CanvasViewportState::checkThread() const {
    Q_ASSERT(QThread::currentThread() == thread());
}

void CanvasViewportState::setViewport(const Viewport& viewport) {
    checkThread();
    if (viewport == viewport_)
        return;
    assignViewport(viewport);
    // A copy, so that every receiver hears one value even when one of them sets the viewport again.
    const Viewport published = viewport_;
    emit viewportSet(published);
}

void CanvasViewportState::assignViewport(const Viewport& viewport) {
    checkThread();
    emit willChange();
    viewport_ = viewport;
    emit viewportChanged(viewport_);
}

void CanvasViewportState::updateMetrics(const CanvasMetrics& metrics) {
    checkThread();
    if (metrics_ && *metrics_ == metrics)
        return;
    metrics_ = metrics;
    if (isMetricsPublicationScheduled_)
        return;
    isMetricsPublicationScheduled_ = true;
    scheduleMetricsPublication_([state = QPointer<CanvasViewportState>(this)] {
        if (!state)
            return;
        state->isMetricsPublicationScheduled_ = false;
        emit state->willChange();
    });
}

void CanvasViewportState::setScheduleMetricsPublication(MetricsPublicationScheduler scheduler) {
    scheduleMetricsPublication_ = std::move(scheduler);
}

} // namespace vantiro
