// What a fill painted with the canvas background stands for during one render call: the canvas colour
// (the editor's canvas, an export with a background) or erasure to transparency (an export without one).
#pragma once

#include "DrawGeometry/GeometryHash.hpp"
#include "DrawRendering/Scene/RenderColor.hpp"

#include <cstddef>
#include <functional>
#include <variant>

namespace vantiro {

class RenderCanvasBackgroundPolicy {
public:
    struct Opaque {
        RenderColor color;
        bool operator==(const Opaque&) const = default;
    };
    struct Transparent {
        bool operator==(const Transparent&) const = default;
    };
    using Variant = std::variant<Opaque, Transparent>;

    RenderCanvasBackgroundPolicy(Opaque policy) : value_(policy) {}
    RenderCanvasBackgroundPolicy(Transparent policy) : value_(policy) {}

    static RenderCanvasBackgroundPolicy opaque(RenderColor color) { return Opaque{color}; }
    static RenderCanvasBackgroundPolicy transparent() { return Transparent{}; }

    // The canvas colour, or nullptr when the canvas background erases.
    const RenderColor* opaqueColor() const {
        const Opaque* policy = std::get_if<Opaque>(&value_);
        return policy != nullptr ? &policy->color : nullptr;
    }
    bool isTransparent() const { return std::holds_alternative<Transparent>(value_); }
    const Variant& variant() const { return value_; }

    bool operator==(const RenderCanvasBackgroundPolicy&) const = default;

private:
    Variant value_;
};

} // namespace vantiro

template <> struct std::hash<vantiro::RenderCanvasBackgroundPolicy> {
    std::size_t operator()(const vantiro::RenderCanvasBackgroundPolicy& policy) const {
        std::size_t seed = policy.variant().index();
        if (const vantiro::RenderColor* color = policy.opaqueColor())
            vantiro::GeometryHash::combine(seed, std::hash<vantiro::RenderColor>{}(*color));
        return seed;
    }
};
