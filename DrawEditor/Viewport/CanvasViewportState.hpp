// The one observable holder of a window's viewport and of the canvas metrics the canvas view last
// reported. Every pan and zoom of the window goes through setViewport, which publishes only a real change:
// willChange before, viewportChanged after, then viewportSet. Metrics are stored at once but announced at
// most once per turn of the event loop, however many reports arrive.
#pragma once

#include "DrawEditor/Viewport/CanvasMetrics.hpp"
#include "DrawEditor/Viewport/Viewport.hpp"

#include <QObject>

#include <functional>
#include <optional>

namespace vantiro {

class CanvasViewportState : public QObject {
    Q_OBJECT

public:
    // Runs an action later on the owning thread.
    using MetricsPublicationScheduler = std::function<void(std::function<void()> action)>;

    // The viewport is stored as given. The metrics publication is scheduled on this object's event loop
    // (a zero-delay call after the current event) until a host replaces the scheduler.
    explicit CanvasViewportState(const Viewport& viewport);

    const Viewport& viewport() const { return viewport_; }
    const std::optional<CanvasMetrics>& metrics() const { return metrics_; }
    bool isMetricsPublicationScheduled() const { return isMetricsPublicationScheduled_; }

    // A different origin or zoom (exact comparison): willChange, the new value stored, viewportChanged,
    // then viewportSet. An equal viewport does nothing at all.
    void setViewport(const Viewport& viewport);
    // A binding's plain write: always sends willChange and viewportChanged, never viewportSet.
    void assignViewport(const Viewport& viewport);

    // New or different metrics are stored at once; the willChange that announces them runs once, later.
    void updateMetrics(const CanvasMetrics& metrics);
    void setScheduleMetricsPublication(MetricsPublicationScheduler scheduler);

signals:
    // Before any published value changes, and when new metrics are announced.
    void willChange();
    void viewportChanged(const vantiro::Viewport& viewport);
    // Only from setViewport, after viewportChanged: what the canvas redraws on, so that a binding's plain
    // write does not redraw.
    void viewportSet(const vantiro::Viewport& viewport);

private:
    // Main-thread state: every change comes from the thread the state lives on.
    void checkThread() const;

    Viewport viewport_;
    std::optional<CanvasMetrics> metrics_;
    MetricsPublicationScheduler scheduleMetricsPublication_;
    bool isMetricsPublicationScheduled_ = false;
};

} // namespace vantiro
