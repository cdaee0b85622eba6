// The constant-width outline: parallel sides at the radius, fans around sharp corners, a half-round start
// cap and an end cap swept one and a half turns. Its angle loops count by repeated addition of the step.
#include "DrawRendering/Freehand/FreehandOutlineSteps.hpp"
#include "DrawRendering/Freehand/FreehandVectorMath.hpp"

#include <numbers>

namespace vantiro {

namespace FreehandStrokeGeometry {
namespace {

using namespace detail::FreehandMath;

constexpr double pi = std::numbers::pi;
// Each corner moves the running speed a fifth of the way to the length of the side before it: from
// 0, sides of 50 give 10, then 18, and pass the threshold of 35 at the sixth corner.
constexpr double speedSmoothing = 0.2;
constexpr double speedThreshold = 35;
constexpr double slowCornerThreshold = 5 * pi / 12;
constexpr double fastCornerThreshold = 5 * pi / 24;
constexpr double capStep = pi / 16;
constexpr int cornerFanSteps = 4;
constexpr double smallestDrawnRadius = 0.5;
constexpr double smallestCappedRadius = 0.1;

// A quarter turn each way, its cosine (not quite 0) and sine taken once, as rotating by the angle would.
struct ConstantQuarterTurns {
    double cosine = std::cos(pi / 2);
    double sine = std::sin(pi / 2);
    double cosineBack = std::cos(-pi / 2);
    double sineBack = std::sin(-pi / 2);
};

// The caps turn by -theta for theta = 0, pi/16, ... while theta <= 3 pi (the start cap while theta <= pi),
// the same angles for every stroke: taken once, with their cosines and sines.
const std::vector<Turn>& constantCapTurns() {
    static const std::vector<Turn> turns = [] {
        std::vector<Turn> made;
        // The angle is summed step by step, so rounding can decide whether a closing angle still
        // passes the test; computing it as a multiple could change the number of points.
        for (double angle = 0; angle <= 3 * pi; angle += capStep)
            made.push_back(Turn::of(-angle));
        return made;
    }();
    return turns;
}

FreehandVec constantOnCircle(FreehandVec center, double radius, double angle) {
    return add(center, mul(FreehandVec{std::cos(angle), std::sin(angle)}, radius));
}

// Where the outline passes a corner: the bisector of the two sides' normals, or the side itself when the
// normals cancel.
FreehandVec constantCornerOffset(FreehandVec center, FreehandVec normals, FreehandVec side, double radius) {
    // The normals are opposite when the stroke doubles straight back, which leaves the bisector
    // without a direction.
    if (normals.x == 0 && normals.y == 0)
        return add(center, mul(side, radius));
    return add(center, mul(normalized(normals), radius));
}

// Adds one inner point's share to both sides of the outline. Both lists grow in stroke order, and
// the caller reverses the backward one when joining them. The smoothed speed is carried from
// corner to corner through the reference.
void constantAppendCorner(FreehandVec before, FreehandVec corner, FreehandVec after, double radius,
                          double& previousSpeed, std::vector<FreehandVec>& forward,
                          std::vector<FreehandVec>& backward) {
    const double speed = previousSpeed + (length(sub(before, corner)) - previousSpeed) * speedSmoothing;
    const FreehandVec towardsBefore = normalized(sub(before, corner));
    const FreehandVec towardsAfter = normalized(sub(after, corner));
    static const ConstantQuarterTurns quarter;
    // Both directions point away from the corner, so on a straight run their quarter turns are
    // opposite: a1 and b2 lie on the forward side, a2 and b1 on the backward side.
    const FreehandVec a1 = rotated(towardsBefore, quarter.cosine, quarter.sine);
    const FreehandVec a2 = rotated(towardsBefore, quarter.cosineBack, quarter.sineBack);
    const FreehandVec b1 = rotated(towardsAfter, quarter.cosine, quarter.sine);
    const FreehandVec b2 = rotated(towardsAfter, quarter.cosineBack, quarter.sineBack);
    const FreehandVec forwardPass = constantCornerOffset(corner, add(a1, b2), towardsBefore, radius);
    const FreehandVec backwardPass = constantCornerOffset(corner, add(a2, b1), towardsAfter, radius);

    const double cornerAngle = normalizedAngle(angleOf(sub(after, corner)) - angleOf(sub(before, corner)));
    const double threshold = speed > speedThreshold ? fastCornerThreshold : slowCornerThreshold;
    if (std::abs(cornerAngle) >= threshold) {
        forward.push_back(forwardPass);
        backward.push_back(backwardPass);
        previousSpeed = speed;
        return;
    }

    // The sweep is what the corner lacks to a straight line: sides 60 degrees apart give a sweep
    // of 120 degrees in steps of 30.
    const double turn = normalizedAngle(pi - cornerAngle);
    // A zero sweep would make the step zero, and the loops below would not end.
    if (turn == 0)
        return;
    const double sweep = std::abs(turn);
    const double step = sweep / cornerFanSteps;
    const FreehandVec arm = mul(a1, radius);
    // Here the forward side is the outer one and its fan runs from a1 to b2. The backward side
    // steps through its own pass point and follows the same arc the other way; once that list is
    // reversed, both fans run in the same direction.
    if (cornerAngle < 0) {
        backward.push_back(add(corner, mul(a2, radius)));
        backward.push_back(backwardPass);
        for (double angle = 0; angle <= sweep; angle += step)
            forward.push_back(add(corner, rotated(arm, angle)));
        for (double angle = sweep; angle >= 0; angle -= step)
            backward.push_back(add(corner, rotated(arm, angle)));
        backward.push_back(backwardPass);
        backward.push_back(add(corner, mul(b1, radius)));
    } else {
        // The mirrored case: the backward side is outer, so the arm is negated and turned the
        // other way.
        forward.push_back(add(corner, arm));
        forward.push_back(forwardPass);
        for (double angle = 0; angle <= sweep; angle += step)
            backward.push_back(add(corner, rotated(neg(arm), -angle)));
        for (double angle = sweep; angle >= 0; angle -= step)
            forward.push_back(add(corner, rotated(neg(arm), -angle)));
        forward.push_back(forwardPass);
        forward.push_back(add(corner, mul(b2, radius)));
    }
    previousSpeed = speed;
}

} // namespace

std::vector<FreehandVec> constantStreamline(std::span<const FreehandVec> points, double streamline) {
    std::vector<FreehandVec> line;
    if (points.empty())
        return line;
    line.reserve(points.size());
    line.push_back(points[0]);
    for (std::size_t i = 1; i < points.size(); ++i) {
        // Compares the raw points, not the smoothed ones, so only immediate repeats are dropped.
        if (points[i] == points[i - 1])
            continue;
        // Each point is pulled towards the previous smoothed one: with streamline 0.25, raw
        // positions 0, 10, 20 become 0, 7.5, 16.875.
        line.push_back(streamline > 0 ? lerp(line.back(), points[i], 1 - streamline) : points[i]);
    }
    return line;
}

// Returns a closed outline whose last point repeats its first, or an empty one when nothing is to
// be drawn.
std::vector<FreehandVec> constantOutline(std::span<const FreehandVec> points, double radius) {
    std::vector<FreehandVec> outline;
    // Written as a negation so that a NaN radius is refused too.
    if (!(radius > 0) || points.empty())
        return outline;

    if (points.size() == 1) {
        // This minimum applies to strokes of one or two points; longer ones are drawn at any
        // positive radius.
        if (radius < smallestDrawnRadius)
            return outline;
        const FreehandVec center = points[0];
        for (double angle = 0; angle <= 2 * pi; angle += capStep)
            outline.push_back(constantOnCircle(center, radius, angle));
        outline.push_back(add(center, {radius, 0}));
        return outline;
    }

    if (points.size() == 2) {
        if (radius < smallestDrawnRadius)
            return outline;
        const FreehandVec a = points[0];
        const FreehandVec b = points[1];
        // For a = (0,0), b = (10,0) and radius 2, the first half circle runs from (0,2) through
        // (-2,0) to (0,-2), the second from (10,-2) through (12,0) to (10,2).
        const double start = angleOf(sub(b, a)) + pi / 2;
        for (double angle = start; angle <= start + pi; angle += capStep)
            outline.push_back(constantOnCircle(a, radius, angle));
        for (double angle = start + pi; angle <= start + 2 * pi; angle += capStep)
            outline.push_back(constantOnCircle(b, radius, angle));
        outline.push_back(outline.front());
        return outline;
    }

    std::vector<FreehandVec> forward;
    std::vector<FreehandVec> backward;
    forward.reserve(points.size());
    backward.reserve(points.size());
    double previousSpeed = 0;
    // Only inner points are corners; the two ends are left to the caps.
    for (std::size_t i = 1; i + 1 < points.size(); ++i)
        constantAppendCorner(points[i - 1], points[i], points[i + 1], radius, previousSpeed, forward,
                             backward);

    const FreehandVec first = points[0];
    if (radius <= smallestCappedRadius) {
        outline.push_back(first);
    } else {
        const FreehandVec side = mul(rotated(normalized(sub(points[1], first)), -pi / 2), radius);
        // The cap starts on the backward side, and the reversed arc leads round behind the first
        // point to the forward side, where the forward list takes over.
        outline.push_back(sub(first, side));
        std::vector<FreehandVec> arc;
        for (Turn turn : constantCapTurns()) {
            // The shared table holds negated angles and runs on for the end cap, so the start cap
            // stops after half a turn.
            if (!(-turn.angle <= pi))
                break;
            arc.push_back(add(first, rotated(side, turn)));
        }
        outline.insert(outline.end(), arc.rbegin(), arc.rend());
    }
    outline.insert(outline.end(), forward.begin(), forward.end());

    const FreehandVec last = points[points.size() - 1];
    const FreehandVec beforeLast = points[points.size() - 2];
    // Points to the backward side, where the cap must finish. Reversed, the sweep leaves the
    // forward side, rounds the tip, and makes one more full turn before it gets there.
    const FreehandVec endArm = mul(rotated(normalized(sub(beforeLast, last)), pi / 2), -radius);
    std::vector<FreehandVec> endCap;
    for (Turn turn : constantCapTurns())
        endCap.push_back(add(last, rotated(endArm, turn)));
    outline.insert(outline.end(), endCap.rbegin(), endCap.rend());
    // Reversed to lead from the end back to the start, so the closing point meets the start cap.
    outline.insert(outline.end(), backward.rbegin(), backward.rend());
    outline.push_back(outline.front());
    return outline;
}

} // namespace FreehandStrokeGeometry

} // namespace vantiro
