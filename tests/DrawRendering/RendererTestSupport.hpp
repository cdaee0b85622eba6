// Shared by the renderer tests: render elements and primitives in a few words, and a canvas (an image
// surface with its context) to render them into and read pixels back from.
#pragma once

#include "DrawRendering/Graphics/GraphicsContext.hpp"
#include "DrawRendering/Graphics/ImageSurface.hpp"
#include "DrawRendering/Renderer/CairoRenderer.hpp"

#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vantiro::RendererTest {

// Dereferences what `make` returns without checking it, so pass only numbers that `Rect::make`
// accepts. `point` below has the same precondition.
inline Rect rect(double x, double y, double width, double height) {
    return *Rect::make(x, y, width, height);
}
inline Point point(double x, double y) {
    return *Point::make(x, y);
}

// A polyline through the points, closed when asked.
inline GeometryPath polyline(std::initializer_list<std::pair<double, double>> points, bool closed = false) {
    GeometryPath path;
    // Only the first point becomes a move; the others are lines. (0, 0), (4, 0), (4, 4) gives
    // move, line, line. With no points the path stays empty, or holds a lone close when `closed`
    // is set.
    bool first = true;
    for (const auto& [x, y] : points) {
        path.commands.push_back(first ? PathCommand::move(point(x, y)) : PathCommand::line(point(x, y)));
        first = false;
    }
    if (closed)
        path.commands.push_back(PathCommand::close());
    return path;
}

// Corners run along x first, then y: square(1, 2, 3) visits (1, 2), (4, 2), (4, 5) and (1, 5), and
// the close command draws the fourth side.
inline GeometryPath square(double x, double y, double side) {
    return polyline({{x, y}, {x + side, y}, {x + side, y + side}, {x, y + side}}, true);
}

inline RenderColor opaque(double red, double green, double blue) {
    return RenderColor::make(red, green, blue, 1);
}

inline RenderStroke stroke(double width, std::optional<std::vector<double>> dash = std::nullopt,
                           RenderColor color = opaque(0, 0, 0)) {
    // The dash is set only when one is passed. An empty list still makes a `DashPattern`, so it is
    // a different input from `std::nullopt`.
    RenderStroke result{color, width, std::nullopt, StrokeCap::butt};
    if (dash)
        result.dash = DashPattern{*dash};
    return result;
}

inline RenderFill solid(RenderColor color) {
    return RenderFill{RenderPaint::color(color), RenderFillPattern::solid(), 1};
}
// Stores no colour of its own: the paint refers to the canvas background, whose policy is a
// separate argument of `Canvas::render`.
inline RenderFill canvasFill() {
    return RenderFill{RenderPaint::canvasBackground(), RenderFillPattern::solid(), 1};
}
inline RenderFill patterned(RenderFillPattern pattern, double lineWidth = 1,
                            RenderColor color = opaque(0, 0, 1)) {
    return RenderFill{RenderPaint::color(color), pattern, lineWidth};
}

// Uses the non-zero winding rule, so two overlapping squares drawn in the same direction fill
// their overlap too, where even-odd would leave a hole. Stroke and fill can each be absent.
inline RenderPrimitive pathPrimitive(GeometryPath path, std::optional<RenderStroke> stroke,
                                     std::optional<RenderFill> fill = std::nullopt) {
    return RenderPathPrimitive{std::move(path), std::move(stroke), std::move(fill), FillRule::nonZero,
                               RenderPathInteraction::untraced()};
}

// An element whose local origin is the frame's top-left corner, unrotated; its visual bounds are the
// frame grown by `outset`.
inline RenderElement element(const std::string& id, Rect frame, std::vector<RenderPrimitive> primitives,
                             double outset = 2) {
    // The ID, the transform and the outset are dereferenced unchecked, so each has to be a value
    // its factory accepts.
    return RenderElement{*ElementID::fromRawValue(id),
                         1,
                         0,
                         *ElementTransform::make(frame, Angle::zero()),
                         std::move(primitives),
                         frame.expanded(*Scalar::make(outset)),
                         {}};
}

// An image surface of the given size painted in one colour, with its context.
class Canvas {
public:
    // Without a third argument the surface starts opaque white; `std::nullopt` skips the paint and
    // leaves the surface as `make` returned it.
    Canvas(int width, int height, std::optional<RenderColor> fill = opaque(1, 1, 1))
        : surface_(*Graphics::ImageSurface::make(width, height)),
          context_(*Graphics::GraphicsContext::make(surface_)) {
        if (fill)
            context_.paint(fill->red, fill->green, fill->blue, fill->alpha);
    }

    // Draws through the canvas's one context and does not itself clear the surface between calls.
    // The default background policy is the same opaque white as the constructor's default fill.
    RenderReport render(const RenderScene& scene,
                        const RenderCanvasBackgroundPolicy& background =
                            RenderCanvasBackgroundPolicy::opaque(opaque(1, 1, 1)),
                        const AffineTransform2D& transform = AffineTransform2D::identity()) {
        return CairoRenderer::render(scene, context_.raw(), transform, background);
    }

    Graphics::Pixel pixel(int x, int y) const { return surface_.pixel(x, y); }
    cairo_t* context() const { return context_.raw(); }
    bool isHealthy() const { return context_.isHealthy(); }
    const Graphics::ImageSurface& surface() const { return surface_; }

private:
    // The surface has to be declared before the context: members are initialised in this order,
    // and the context is made from the surface. Destruction runs the other way, so the context
    // goes first.
    Graphics::ImageSurface surface_;
    Graphics::GraphicsContext context_;
};

// Channels are red, green, blue, alpha, from 0 to 255. `black` and `clear` differ only in alpha,
// which tells a pixel painted black from a fully transparent one.
inline const Graphics::Pixel white{255, 255, 255, 255};
inline const Graphics::Pixel black{0, 0, 0, 255};
inline const Graphics::Pixel red{255, 0, 0, 255};
inline const Graphics::Pixel clear{0, 0, 0, 0};

} // namespace vantiro::RendererTest
