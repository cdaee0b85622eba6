// What fills an area: a colour, or the canvas behind the drawing. The canvas case is decided only when
// drawing (the renderer paints its background colour or erases to transparency); outline-style arrowheads
// use it so that the line beneath them does not show through.
#pragma once

#include "DrawRendering/Scene/RenderColor.hpp"

#include <cstddef>
#include <functional>
#include <variant>

namespace vantiro {

class RenderPaint {
public:
    struct CanvasBackground {
        bool operator==(const CanvasBackground&) const = default;
    };

    static RenderPaint color(RenderColor color) { return RenderPaint(color); }
    static RenderPaint canvasBackground() { return RenderPaint(CanvasBackground{}); }

    // The colour, or nullptr for the canvas background.
    const RenderColor* asColor() const { return std::get_if<RenderColor>(&value_); }
    bool isCanvasBackground() const { return std::holds_alternative<CanvasBackground>(value_); }
    const std::variant<RenderColor, CanvasBackground>& variant() const { return value_; }

    bool operator==(const RenderPaint&) const = default;

private:
    explicit RenderPaint(std::variant<RenderColor, CanvasBackground> value) : value_(value) {}

    std::variant<RenderColor, CanvasBackground> value_;
};

} // namespace vantiro

template <> struct std::hash<vantiro::RenderPaint> {
    std::size_t operator()(const vantiro::RenderPaint& paint) const {
        std::size_t seed = paint.variant().index();
        if (const vantiro::RenderColor* color = paint.asColor())
            vantiro::GeometryHash::combine(seed, std::hash<vantiro::RenderColor>{}(*color));
        return seed;
    }
};
