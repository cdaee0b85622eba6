// The zoom commands' actions: zoom in, zoom out and actual size about the centre of the canvas, through
// the window's viewport state. Each is available only when the canvas has reported metrics and the step
// would change the viewport; an unavailable action changes nothing.
#pragma once

#include "DrawEditor/Viewport/CanvasViewportState.hpp"

#include <expected>
#include <memory>
#include <optional>

namespace vantiro {

enum class CanvasZoomError { unavailable };

class CanvasZoomActions {
public:
    explicit CanvasZoomActions(std::shared_ptr<CanvasViewportState> viewportState)
        : viewportState_(std::move(viewportState)) {}

    const std::shared_ptr<CanvasViewportState>& viewportState() const { return viewportState_; }

    bool canZoomIn() const;
    bool canZoomOut() const;
    bool canZoomToActualSize() const;
    std::expected<void, CanvasZoomError> zoomIn() const;
    std::expected<void, CanvasZoomError> zoomOut() const;
    std::expected<void, CanvasZoomError> zoomToActualSize() const;

private:
    enum class Step { in, out, actualSize };

    // The viewport the step leads to when it differs from the current one.
    std::optional<Viewport> stepped(Step step) const;
    std::expected<void, CanvasZoomError> perform(Step step) const;

    std::shared_ptr<CanvasViewportState> viewportState_;
};

} // namespace vantiro
