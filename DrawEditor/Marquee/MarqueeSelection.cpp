/*
 * Derives the selection rectangle and its mode from the press and the pointer, and hashes the
 * result. Both are worked out together in make, so they agree with the two points as long as a
 * value comes from there and its fields are left alone.
 */
#include "DrawEditor/Marquee/MarqueeSelection.hpp"

#include "DrawGeometry/Finite.hpp"
#include "DrawGeometry/GeometryHash.hpp"

namespace vantiro {

std::optional<MarqueeSelection> MarqueeSelection::make(Point origin, Point current) {
    const double width = current.x.value() - origin.x.value();
    const double height = current.y.value() - origin.y.value();
    // Even two finite coordinates can differ by more than a double holds, as 1e308 and -1e308 do.
    if (!Finite::isFinite(width) || !Finite::isFinite(height))
        return std::nullopt;
    const std::optional<Rect> rect = Rect::make(origin.x.value(), origin.y.value(), width, height);
    if (!rect)
        return std::nullopt;
    // Only x decides: a press at 100 with the pointer at 40 gives intersection, while a pointer at
    // 100 or 160 gives containment.
    const PathRegionMode mode =
        current.x.value() < origin.x.value() ? PathRegionMode::intersection : PathRegionMode::containment;
    return MarqueeSelection{origin, current, *rect, mode};
}

} // namespace vantiro

std::size_t std::hash<vantiro::MarqueeSelection>::operator()(const vantiro::MarqueeSelection& marquee) const {
    std::size_t seed = 0;
    for (const double number :
         {marquee.origin.x.value(), marquee.origin.y.value(), marquee.current.x.value(),
          marquee.current.y.value(), marquee.rect.minX().value(), marquee.rect.minY().value(),
          marquee.rect.width().value(), marquee.rect.height().value(), marquee.rect.maxX().value(),
          marquee.rect.maxY().value()})
        vantiro::GeometryHash::combineNumber(seed, number);
    vantiro::GeometryHash::combine(seed, static_cast<std::size_t>(marquee.mode));
    return seed;
}
