// The small vector arithmetic of the freehand outlines, each operation in one fixed order of
// floating-point steps: the outlines' loops count by repeated addition, so a reordered product could
// change how many points a cap has. NaN passes through min and max here instead of being dropped.
#pragma once

#include "DrawRendering/Freehand/FreehandPoints.hpp"

#include <cmath>

namespace vantiro::detail::FreehandMath {

inline FreehandVec add(FreehandVec a, FreehandVec b) {
    return {a.x + b.x, a.y + b.y};
}
inline FreehandVec sub(FreehandVec a, FreehandVec b) {
    return {a.x - b.x, a.y - b.y};
}
inline FreehandVec mul(FreehandVec a, double factor) {
    return {a.x * factor, a.y * factor};
}
inline FreehandVec neg(FreehandVec a) {
    return {-a.x, -a.y};
}
inline double dot(FreehandVec a, FreehandVec b) {
    return a.x * b.x + a.y * b.y;
}
// The square root of the sum of squares, as written (not hypot, which is slower and rounds differently).
inline double length(FreehandVec a) {
    return std::sqrt(a.x * a.x + a.y * a.y);
}
inline double distanceSquared(FreehandVec a, FreehandVec b) {
    const double dx = a.x - b.x;
    const double dy = a.y - b.y;
    return dx * dx + dy * dy;
}
inline FreehandVec normalized(FreehandVec a) {
    const double size = length(a);
    return {a.x / size, a.y / size};
}
// Perpendicular: (y, -x).
inline FreehandVec perpendicular(FreehandVec a) {
    return {a.y, -a.x};
}
inline FreehandVec lerp(FreehandVec a, FreehandVec b, double t) {
    return add(a, mul(sub(b, a), t));
}
// Counter-clockwise by the angle in the mathematical sense.
inline FreehandVec rotated(FreehandVec a, double angle) {
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    return {a.x * c - a.y * s, a.x * s + a.y * c};
}
// The same rotation with the angle's cosine and sine already taken, for an angle used again and again.
inline FreehandVec rotated(FreehandVec a, double cosine, double sine) {
    return {a.x * cosine - a.y * sine, a.x * sine + a.y * cosine};
}
inline FreehandVec rotatedAbout(FreehandVec point, FreehandVec center, double angle) {
    return add(rotated(sub(point, center), angle), center);
}

// An angle with its cosine and sine, taken once for an angle every stroke turns by again.
struct Turn {
    double angle = 0;
    double cosine = 1;
    double sine = 0;

    static Turn of(double angle) { return {angle, std::cos(angle), std::sin(angle)}; }
};
inline FreehandVec rotated(FreehandVec a, Turn turn) {
    return rotated(a, turn.cosine, turn.sine);
}
inline FreehandVec rotatedAbout(FreehandVec point, FreehandVec center, Turn turn) {
    return add(rotated(sub(point, center), turn), center);
}
inline double angleOf(FreehandVec a) {
    return std::atan2(a.y, a.x);
}
// Into (-pi, pi] through the sine and cosine.
inline double normalizedAngle(double angle) {
    return std::atan2(std::sin(angle), std::cos(angle));
}
inline double minimum(double a, double b) {
    if (std::isnan(a) || std::isnan(b))
        return NAN;
    return b < a ? b : a;
}
inline double maximum(double a, double b) {
    if (std::isnan(a) || std::isnan(b))
        return NAN;
    return b > a ? b : a;
}

} // namespace vantiro::detail::FreehandMath
