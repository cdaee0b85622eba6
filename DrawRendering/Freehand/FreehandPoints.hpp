// The plain vectors and points that the freehand outline steps pass between them. Unlike the geometry
// types they carry no finiteness rule: a stroke's steps let non-finite values through, and the finished
// outline is checked once at the end.
#pragma once

#include <optional>

namespace vantiro {

struct FreehandVec {
    double x = 0;
    double y = 0;

    bool operator==(const FreehandVec&) const = default;
};

// One ink sample handed to the pressure-sensitive outline; no pressure when the sample had none or its
// pressure is simulated.
struct FreehandInputPoint {
    FreehandVec point;
    std::optional<double> pressure;

    bool operator==(const FreehandInputPoint&) const = default;
};

// One point of the streamlined stroke.
struct FreehandStrokePoint {
    FreehandVec point;
    double pressure = 0;
    FreehandVec vector;  // unit vector from this point back to the previous one
    double distance = 0; // to the previous stroke point
    double runningLength = 0;

    bool operator==(const FreehandStrokePoint&) const = default;
};

} // namespace vantiro
