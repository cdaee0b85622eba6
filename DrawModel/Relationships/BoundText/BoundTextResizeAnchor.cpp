/*
 * Splits a side's growth by anchor: a growth of 30 gives 30 for top, 15 for centered and 0 for
 * fixedOrigin.
 */
#include "DrawModel/Relationships/BoundText/BoundTextResizeAnchor.hpp"

namespace vantiro {

std::optional<Scalar> share(BoundTextResizeAnchor anchor, Scalar of) {
    switch (anchor) {
    case BoundTextResizeAnchor::top:
        return of;
    case BoundTextResizeAnchor::centered:
        return Scalar::make(of.value() * 0.5);
    case BoundTextResizeAnchor::fixedOrigin:
        return Scalar::zero();
    }
    return std::nullopt;
}

} // namespace vantiro
