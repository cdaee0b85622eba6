/*
 * Builds the square frame around a handle's centre.
 */
#include "DrawEditor/Handles/LinearEndpointHandle.hpp"

namespace vantiro {

std::optional<LinearEndpointHandle> LinearEndpointHandle::centered(LinearEndpoint endpoint, Point viewCenter,
                                                                   bool isBound) {
    // A centre at (100, 50) gives a frame from (96, 46) to (104, 54), so the centre stays at its
    // middle.
    const double half = sideLength / 2.0;
    // Rect::make refuses a non-finite origin or maximum corner.
    const std::optional<Rect> frame =
        Rect::make(viewCenter.x.value() - half, viewCenter.y.value() - half, sideLength, sideLength);
    if (!frame)
        return std::nullopt;
    return LinearEndpointHandle{endpoint, viewCenter, *frame, isBound};
}

} // namespace vantiro
