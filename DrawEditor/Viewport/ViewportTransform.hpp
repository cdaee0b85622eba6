// The mapping between view and scene coordinates for one frame, built from a viewport and the canvas
// metrics and never changed in place. Every pointer event and every projected point goes through
// viewToScene or sceneToView, so those two are plain double arithmetic with a finiteness test on each
// step, inline and allocation-free.
#pragma once

#include "DrawEditor/Viewport/CanvasMetrics.hpp"
#include "DrawEditor/Viewport/Viewport.hpp"
#include "DrawGeometry/AffineTransform2D.hpp"
#include "DrawGeometry/Finite.hpp"
#include "DrawGeometry/Point.hpp"
#include "DrawGeometry/Rect.hpp"

#include <optional>

namespace vantiro {

class ViewportTransform {
public:
    ViewportTransform(const Viewport& viewport, const CanvasMetrics& metrics)
        : viewport_(viewport), metrics_(metrics) {}

    const Viewport& viewport() const { return viewport_; }
    const CanvasMetrics& metrics() const { return metrics_; }

    // scene = origin + (view - bounds origin) / zoom, x before y; none on a non-finite step or zoom 0.
    std::optional<Point> viewToScene(Point viewPoint) const {
        const double zoom = viewport_.zoom().value();
        const Point origin = viewport_.originInScene();
        const Point boundsOrigin = metrics_.logicalBounds().origin();
        const auto x = axisToScene(viewPoint.x.value(), boundsOrigin.x.value(), zoom, origin.x.value());
        if (!x)
            return std::nullopt;
        const auto y = axisToScene(viewPoint.y.value(), boundsOrigin.y.value(), zoom, origin.y.value());
        if (!y)
            return std::nullopt;
        return Point{*x, *y};
    }

    // view = (scene - origin) * zoom + bounds origin; none on a non-finite step.
    std::optional<Point> sceneToView(Point scenePoint) const {
        const double zoom = viewport_.zoom().value();
        const Point origin = viewport_.originInScene();
        const Point boundsOrigin = metrics_.logicalBounds().origin();
        const auto x = axisToView(scenePoint.x.value(), origin.x.value(), zoom, boundsOrigin.x.value());
        if (!x)
            return std::nullopt;
        const auto y = axisToView(scenePoint.y.value(), origin.y.value(), zoom, boundsOrigin.y.value());
        if (!y)
            return std::nullopt;
        return Point{*x, *y};
    }

    // The scene rectangle the view shows, grown by one backing pixel on every side.
    std::optional<Rect> visibleSceneRect() const;
    // Scale by the zoom, then translate; the identity when a coefficient is not finite.
    AffineTransform2D sceneToViewAffineTransform() const;
    std::optional<Point> viewToBacking(Point viewPoint) const;
    // None for a scale of 0 (which the validating constructors never let through) or a non-finite result.
    std::optional<Point> backingToView(Point backingPoint) const;

    bool operator==(const ViewportTransform&) const = default;

private:
    static std::optional<Scalar> axisToScene(double view, double boundsOrigin, double zoom, double origin) {
        const double d = view - boundsOrigin;
        if (!Finite::isFinite(d) || zoom == 0.0)
            return std::nullopt;
        const double q = d / zoom;
        if (!Finite::isFinite(q))
            return std::nullopt;
        return Scalar::make(origin + q);
    }

    static std::optional<Scalar> axisToView(double scene, double origin, double zoom, double boundsOrigin) {
        const double d = scene - origin;
        if (!Finite::isFinite(d))
            return std::nullopt;
        const double p = d * zoom;
        if (!Finite::isFinite(p))
            return std::nullopt;
        return Scalar::make(p + boundsOrigin);
    }

    Viewport viewport_;
    CanvasMetrics metrics_;
};

} // namespace vantiro
