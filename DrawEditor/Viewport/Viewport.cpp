/*
 * Builds viewports through checked factories: the double overload first checks that the zoom is a
 * valid Scalar, then hands it to the Scalar overload, which alone tests the sign.
 */
#include "DrawEditor/Viewport/Viewport.hpp"

#include "Platform/Expected.hpp"

namespace vantiro {

std::optional<Viewport> Viewport::make(Point originInScene, Scalar zoom) {
    if (!(zoom.value() > 0.0))
        return std::nullopt;
    return Viewport(originInScene, zoom);
}

std::optional<Viewport> Viewport::make(Point originInScene, double zoom) {
    const std::optional<Scalar> checked = Scalar::make(zoom);
    if (!checked)
        return std::nullopt;
    return make(originInScene, *checked);
}

const Viewport& Viewport::initial() {
    // Built once, on the first call; later calls return a reference to the same value.
    static const Viewport viewport = [] {
        const std::optional<Viewport> made = make(Point::zero(), Scalar::constant(1.0));
        if (!made)
            detail::stopOnImpossibleFailure("Viewport::initial", __FILE__, __LINE__);
        return *made;
    }();
    return viewport;
}

} // namespace vantiro
