// A drawing colour in sRGB, not premultiplied, each channel in [0, 1]. Every way of making one clamps,
// so a colour that reaches the renderer is always drawable.
#pragma once

#include "DrawModel/Values/ValueHash.hpp"

#include <functional>

namespace vantiro {

struct RenderColor {
    double red = 0;
    double green = 0;
    double blue = 0;
    double alpha = 0;

    // Each channel on its own: not finite or below 0 becomes 0, 1 or more becomes 1.
    static RenderColor make(double red, double green, double blue, double alpha);
    static RenderColor clear() { return RenderColor{}; }

    bool isVisible() const { return alpha > 0; }
    // Alpha times the factor, the factor first brought into [0, 1] (a non-finite or negative one is 0).
    RenderColor applyingOpacity(double factor) const;

    bool operator==(const RenderColor&) const = default;
};

} // namespace vantiro

template <> struct std::hash<vantiro::RenderColor> {
    std::size_t operator()(const vantiro::RenderColor& color) const {
        std::size_t seed = vantiro::ValueHash::ofNumber(color.red);
        vantiro::ValueHash::combine(seed, vantiro::ValueHash::ofNumber(color.green));
        vantiro::ValueHash::combine(seed, vantiro::ValueHash::ofNumber(color.blue));
        vantiro::ValueHash::combine(seed, vantiro::ValueHash::ofNumber(color.alpha));
        return seed;
    }
};
