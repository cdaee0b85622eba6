/*
 * Turns one pointer event's readings into stroke samples in three passes: repeats are dropped, the
 * rest are sorted by time, and each is then mapped into the scene. The queued readings go in ahead
 * of the current one, so on equal times a current reading not seen before stays last. Pressure is
 * converted only in the last pass, so repeats are judged on the raw values.
 */
#include "DrawEditor/Ink/InkInputSample.hpp"

#include <algorithm>
#include <cmath>
#include <unordered_set>

namespace vantiro {

Scalar InkInputSample::stylusPressure(double rawPressure) {
    // Tested before the clamp, because std::clamp hands a NaN back unchanged and would turn an
    // infinity into full or no pressure. A finite 1.3 goes on and becomes 1.0.
    if (!std::isfinite(rawPressure))
        return unusablePressureReplacement;
    return Scalar::make(std::clamp(rawPressure, minimumPressure.value(), maximumPressure.value()))
        .value_or(unusablePressureReplacement);
}

std::vector<InkInputSample> InkInputSample::samples(const InkPointerReading& current,
                                                    std::span<const InkPointerReading> coalesced,
                                                    InkDeviceKind device,
                                                    const ViewportTransform& transform) {
    std::vector<InkPointerReading> kept;
    kept.reserve(coalesced.size() + 1);
    std::unordered_set<InkPointerReading> seen;
    seen.reserve(coalesced.size() + 1);
    for (const InkPointerReading& reading : coalesced) {
        if (seen.insert(reading).second)
            kept.push_back(reading);
    }
    if (seen.insert(current).second)
        kept.push_back(current);

    // Stable, so that readings of one instant keep their arrival order; an unusable time sorts last
    // rather than breaking the order.
    std::stable_sort(kept.begin(), kept.end(), [](const InkPointerReading& a, const InkPointerReading& b) {
        // Two NaN times tie and a number goes before a NaN, so times 2, NaN, 1 come out as 1, 2,
        // NaN.
        if (std::isnan(a.timestamp) || std::isnan(b.timestamp))
            return !std::isnan(a.timestamp) && std::isnan(b.timestamp);
        return a.timestamp < b.timestamp;
    });

    std::vector<InkInputSample> result;
    result.reserve(kept.size());
    for (const InkPointerReading& reading : kept) {
        const std::optional<Point> scenePoint = transform.viewToScene(reading.viewPoint);
        if (!scenePoint)
            continue;
        std::optional<Scalar> pressure;
        if (device == InkDeviceKind::stylus)
            pressure = stylusPressure(reading.rawPressure);
        result.push_back(InkInputSample{*scenePoint, pressure, reading.timestamp, reading.modifiers});
    }
    return result;
}

} // namespace vantiro
