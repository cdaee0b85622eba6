// One scene-space sample of a freehand stroke, and the conversion of an event's reading (with the readings
// of the events queued behind it) into the ordered samples the stroke consumes: repeated readings once,
// sorted by time, mapped into the scene, the pressure clamped for a pen and dropped for anything else.
#pragma once

#include "DrawEditor/Gestures/GestureModifiers.hpp"
#include "DrawEditor/Ink/InkPointerReading.hpp"
#include "DrawEditor/Viewport/ViewportTransform.hpp"
#include "DrawGeometry/Point.hpp"
#include "DrawGeometry/Scalar.hpp"

#include <optional>
#include <span>
#include <vector>

namespace vantiro {

struct InkInputSample {
    Point point;
    // Present exactly for a stylus, within 0 to 1.
    std::optional<Scalar> pressure;
    double timestamp = 0.0;
    GestureModifiers modifiers;

    static constexpr Scalar minimumPressure = Scalar::constant(0.0);
    static constexpr Scalar maximumPressure = Scalar::constant(1.0);
    // What a pen's unusable (non-finite) pressure reads as.
    static constexpr Scalar unusablePressureReplacement = Scalar::constant(0.5);

    // Never fails: readings whose scene point cannot be computed are dropped, so the list may be empty.
    static std::vector<InkInputSample> samples(const InkPointerReading& current,
                                               std::span<const InkPointerReading> coalesced,
                                               InkDeviceKind device, const ViewportTransform& transform);

    // The pen pressure a raw reading stands for: clamped into 0 to 1, 0.5 when not finite.
    static Scalar stylusPressure(double rawPressure);

    bool operator==(const InkInputSample&) const = default;
};

} // namespace vantiro
