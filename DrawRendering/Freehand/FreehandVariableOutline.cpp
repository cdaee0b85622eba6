// The pressure-sensitive outline. Its loops over cap and corner angles count by repeated addition of the
// step, so rounding decides whether the last angle is reached; the steps below keep that order.
#include "DrawRendering/Freehand/FreehandOutlineSteps.hpp"
#include "DrawRendering/Freehand/FreehandVectorMath.hpp"

#include <algorithm>
#include <numbers>

namespace vantiro {

namespace FreehandStrokeGeometry {
namespace {

using namespace detail::FreehandMath;

constexpr double thinning = 0.6;
constexpr double pressureChangeRate = 0.275;
constexpr int startPressureSamples = 10;
constexpr double minimumRadius = 0.01;
constexpr double endNoiseLength = 3;
constexpr double fixedPi = std::numbers::pi + 0.0001;
constexpr double firstPressure = 0.25;
constexpr double laterPressure = 0.5;

// The angles of the corner fans and caps are the same for every stroke, counted by the same repeated
// additions: taken once, with their cosines and sines.
struct VariableTurns {
    std::vector<Turn> cornerLeft;  // FIXED_PI x t for t = 0, 1/13, ... while t <= 1
    std::vector<Turn> cornerRight; // -FIXED_PI x t for the same t
    std::vector<Turn> startCap;    // FIXED_PI x t for t = 1/13, 2/13, ... while t <= 1
    std::vector<Turn> endCap;      // 3 FIXED_PI x t for t = 1/29, 2/29, ... while t < 1
    std::vector<Turn> dot;         // 2 FIXED_PI x t for t = 1/13, 2/13, ... while t <= 1
};

const VariableTurns& variableTurns() {
    static const VariableTurns turns = [] {
        VariableTurns made;
        const double step = 1.0 / 13;
        for (double t = 0; t <= 1; t += step) {
            made.cornerLeft.push_back(Turn::of(fixedPi * t));
            made.cornerRight.push_back(Turn::of(-fixedPi * t));
        }
        for (double t = step; t <= 1; t += step) {
            made.startCap.push_back(Turn::of(fixedPi * t));
            made.dot.push_back(Turn::of(2 * fixedPi * t));
        }
        const double endStep = 1.0 / 29;
        for (double t = endStep; t < 1; t += endStep)
            made.endCap.push_back(Turn::of(3 * fixedPi * t));
        return made;
    }();
    return turns;
}

double variableStrokeRadius(double size, double pressure) {
    const double t = 0.5 - thinning * (0.5 - pressure);
    return size * std::sin(t * std::numbers::pi / 2);
}

double variableSimulatedPressure(double previous, double distance, double size) {
    const double speed = minimum(1, distance / size);
    const double rate = minimum(1, 1 - speed);
    return minimum(1, previous + (rate - previous) * speed * pressureChangeRate);
}

// A stroke of one or two samples made longer: two samples become five along their line, and one sample
// gets a second pulled along by (1, 1), so that it still has a direction. Longer strokes are used as
// they are.
std::vector<FreehandInputPoint> variablePreparedInput(std::span<const FreehandInputPoint> points) {
    std::vector<FreehandInputPoint> prepared(points.begin(), points.end());
    if (points.size() == 2) {
        const FreehandVec a = points[0].point;
        const FreehandVec b = points[1].point;
        prepared.resize(1);
        for (int i = 1; i < 5; ++i)
            prepared.push_back({lerp(a, b, i / 4.0), std::nullopt});
    } else if (points.size() == 1) {
        prepared.push_back({add(points[0].point, {1, 1}), points[0].pressure});
    }
    return prepared;
}

// The pressure the walk along the stroke starts from: the first samples' pressures, each averaged in.
double variableStartPressure(std::span<const FreehandStrokePoint> points, double size,
                             bool simulatePressure) {
    double previousPressure = points[0].pressure;
    for (std::size_t i = 0; i < std::min<std::size_t>(points.size(), startPressureSamples); ++i) {
        const double pressure = simulatePressure
                                    ? variableSimulatedPressure(previousPressure, points[i].distance, size)
                                    : points[i].pressure;
        previousPressure = (previousPressure + pressure) / 2;
    }
    return previousPressure;
}

// A sharp corner's fans, one a side around the point, from the arms at the offset; the last of each becomes
// that side's last point.
void appendCornerFans(FreehandVec point, FreehandVec offset, std::vector<FreehandVec>& left,
                      std::vector<FreehandVec>& right, FreehandVec& lastLeft, FreehandVec& lastRight) {
    const VariableTurns& turns = variableTurns();
    // Each side's fan rotates one arm about the point (rotatedAbout, its first step taken once),
    // written straight into room made for the whole fan.
    const FreehandVec leftArm = sub(sub(point, offset), point);
    const FreehandVec rightArm = sub(add(point, offset), point);
    const std::size_t fan = turns.cornerLeft.size();
    const std::size_t leftAt = left.size();
    const std::size_t rightAt = right.size();
    left.resize(leftAt + fan);
    right.resize(rightAt + fan);
    FreehandVec* leftFan = left.data() + leftAt;
    FreehandVec* rightFan = right.data() + rightAt;
    for (std::size_t k = 0; k < fan; ++k) {
        leftFan[k] = add(rotated(leftArm, turns.cornerLeft[k]), point);
        rightFan[k] = add(rotated(rightArm, turns.cornerRight[k]), point);
    }
    if (fan > 0) {
        lastLeft = leftFan[fan - 1];
        lastRight = rightFan[fan - 1];
    }
}

// The outline of a one-point stroke: a round dot of the radius.
void writeDot(FreehandVec first, double dotRadius, std::vector<FreehandVec>& outline) {
    const FreehandVec start =
        add(first, mul(normalized(perpendicular(sub(first, add(first, {1, 1})))), -dotRadius));
    outline.clear();
    for (Turn turn : variableTurns().dot)
        outline.push_back(rotatedAbout(start, first, turn));
}

// The outline is the left side, the end cap, the right side backwards and the start cap, written
// straight after the left side.
void appendCapsAndRightSide(std::span<const FreehandStrokePoint> points, double radius,
                            const std::vector<FreehandVec>& right, std::vector<FreehandVec>& outline) {
    const FreehandVec first = points[0].point;
    const FreehandVec startCapFrom = right[0];
    const FreehandVec end = points.back().point;
    const FreehandVec direction = points.back().vector;
    const FreehandVec endStart = add(end, mul(FreehandVec{-direction.y, direction.x}, radius));
    outline.reserve(outline.size() + variableTurns().endCap.size() + right.size() +
                    variableTurns().startCap.size());
    for (Turn turn : variableTurns().endCap)
        outline.push_back(rotatedAbout(endStart, end, turn));
    outline.insert(outline.end(), right.rbegin(), right.rend());
    for (Turn turn : variableTurns().startCap)
        outline.push_back(rotatedAbout(startCapFrom, first, turn));
}

} // namespace

std::vector<FreehandStrokePoint> strokePoints(std::span<const FreehandInputPoint> input, double size,
                                              double streamline, bool isComplete) {
    std::vector<FreehandStrokePoint> stroke;
    strokePointsInto(input, size, streamline, isComplete, stroke);
    return stroke;
}

void strokePointsInto(std::span<const FreehandInputPoint> input, double size, double streamline,
                      bool isComplete, std::vector<FreehandStrokePoint>& stroke) {
    stroke.clear();
    if (input.empty())
        return;
    std::vector<FreehandInputPoint> preparedShort;
    if (input.size() <= 2)
        preparedShort = variablePreparedInput(input);
    const std::span<const FreehandInputPoint> points = input.size() <= 2 ? preparedShort : input;
    const double t = 0.15 + (1 - streamline) * 0.85;

    stroke.reserve(points.size());
    stroke.push_back({points[0].point, points[0].pressure.value_or(firstPressure), {1, 1}, 0, 0});

    const std::size_t last = points.size() - 1;
    bool hasReachedMinimumLength = false;
    double runningLength = 0;
    for (std::size_t i = 1; i <= last; ++i) {
        const FreehandStrokePoint& previous = stroke.back();
        const FreehandVec point =
            isComplete && i == last ? points[i].point : lerp(previous.point, points[i].point, t);
        if (point == previous.point)
            continue;
        const double distance = length(sub(point, previous.point));
        runningLength += distance;
        if (i < last && !hasReachedMinimumLength) {
            if (runningLength < size)
                continue;
            hasReachedMinimumLength = true;
        }
        stroke.push_back({point, points[i].pressure.value_or(laterPressure),
                          normalized(sub(previous.point, point)), distance, runningLength});
    }
    stroke[0].vector = stroke.size() > 1 ? stroke[1].vector : FreehandVec{0, 0};
}

std::vector<FreehandVec> outlinePoints(std::span<const FreehandStrokePoint> points, double size,
                                       bool simulatePressure) {
    std::vector<FreehandVec> outline;
    std::vector<FreehandVec> right;
    outlinePointsInto(points, size, simulatePressure, outline, right);
    return outline;
}

void outlinePointsInto(std::span<const FreehandStrokePoint> points, double size, bool simulatePressure,
                       std::vector<FreehandVec>& outline, std::vector<FreehandVec>& right) {
    outline.clear();
    right.clear();
    if (points.empty() || !(size > 0))
        return;
    const std::size_t last = points.size() - 1;
    const double totalLength = points[last].runningLength;
    const double minimumDistance = (size * 0.5) * (size * 0.5);

    double previousPressure = variableStartPressure(points, size, simulatePressure);

    double radius = variableStrokeRadius(size, points[last].pressure);
    std::optional<double> firstRadius;
    FreehandVec previousVector = points[0].vector;
    // A sharp corner adds a whole fan to each side, and drawn strokes are often all corners: room for
    // that at once instead of growing the sides point by point.
    const std::size_t sideCapacity = points.size() * variableTurns().cornerLeft.size();
    // The left side is written where the outline goes, and the rest appended to it.
    std::vector<FreehandVec>& left = outline;
    left.reserve(sideCapacity + variableTurns().endCap.size() + sideCapacity +
                 variableTurns().startCap.size());
    right.reserve(sideCapacity);
    FreehandVec lastLeft = points[0].point;
    FreehandVec lastRight = points[0].point;
    bool previousWasSharp = false;

    for (std::size_t i = 0; i <= last; ++i) {
        const FreehandStrokePoint& current = points[i];
        // The last few units of a stroke are mostly pen noise.
        if (i != last && totalLength - current.runningLength < endNoiseLength)
            continue;

        const double pressure = simulatePressure
                                    ? variableSimulatedPressure(previousPressure, current.distance, size)
                                    : current.pressure;
        radius = variableStrokeRadius(size, pressure);
        if (!firstRadius)
            firstRadius = radius;
        radius = maximum(minimumRadius, radius);

        const FreehandVec nextVector = i < last ? points[i + 1].vector : current.vector;
        const double nextDot = i < last ? dot(current.vector, nextVector) : 1;
        const double previousDot = dot(current.vector, previousVector);

        if ((previousDot < 0 && !previousWasSharp) || nextDot < 0) {
            appendCornerFans(current.point, mul(perpendicular(previousVector), radius), left, right, lastLeft,
                             lastRight);
            if (nextDot < 0)
                previousWasSharp = true;
            continue;
        }
        previousWasSharp = false;

        if (i == last) {
            const FreehandVec offset = mul(perpendicular(current.vector), radius);
            left.push_back(sub(current.point, offset));
            right.push_back(add(current.point, offset));
            continue;
        }

        const FreehandVec offset = mul(perpendicular(lerp(nextVector, current.vector, nextDot)), radius);
        const FreehandVec towardsLeft = sub(current.point, offset);
        const FreehandVec towardsRight = add(current.point, offset);
        if (i <= 1 || distanceSquared(lastLeft, towardsLeft) > minimumDistance) {
            left.push_back(towardsLeft);
            lastLeft = towardsLeft;
        }
        if (i <= 1 || distanceSquared(lastRight, towardsRight) > minimumDistance) {
            right.push_back(towardsRight);
            lastRight = towardsRight;
        }
        previousPressure = pressure;
        previousVector = current.vector;
    }

    if (points.size() == 1) {
        writeDot(points[0].point, firstRadius && *firstRadius != 0 ? *firstRadius : radius, outline);
        return;
    }
    if (right.empty()) {
        outline.clear();
        return;
    }
    appendCapsAndRightSide(points, radius, right, outline);
}

} // namespace FreehandStrokeGeometry

} // namespace vantiro
