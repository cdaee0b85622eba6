/*
 * Turns ten loose numbers into one set of limits, or into no value if one is out of range. The
 * default constructor is private and leaves zeros that these checks would refuse, so callers start
 * from make or defaults. The built-in set passes through the same checks as any other.
 */
#include "DrawPersistence/Codec/ExcalidrawRestoreLimits.hpp"

#include "DrawModel/Element/Bounds/StorableRange.hpp"
#include "Platform/Expected.hpp"

#include <cmath>

namespace vantiro {

std::optional<ExcalidrawRestoreLimits>
ExcalidrawRestoreLimits::make(std::int64_t maximumDocumentBytes, std::int64_t maximumElements,
                              std::int64_t maximumPointsPerElement, std::int64_t maximumTotalPoints,
                              std::int64_t maximumPressuresPerElement, std::int64_t maximumTotalPressures,
                              std::int64_t maximumStringBytes, std::int64_t maximumNestingDepth,
                              double maximumCoordinateMagnitude, double maximumLinearExtent) {
    // Each count is judged alone: a per-element maximum of 500 beside a total of 100 is accepted.
    for (const std::int64_t count :
         {maximumDocumentBytes, maximumElements, maximumPointsPerElement, maximumTotalPoints,
          maximumPressuresPerElement, maximumTotalPressures, maximumStringBytes, maximumNestingDepth})
        if (count < 1)
            return std::nullopt;
    // Infinity would pass the sign test and leave a magnitude unbounded, so finiteness is tested
    // too; 0.0 fails the second test.
    for (const double magnitude : {maximumCoordinateMagnitude, maximumLinearExtent})
        if (!std::isfinite(magnitude) || !(magnitude > 0.0))
            return std::nullopt;
    ExcalidrawRestoreLimits limits;
    limits.maximumDocumentBytes_ = maximumDocumentBytes;
    limits.maximumElements_ = maximumElements;
    limits.maximumPointsPerElement_ = maximumPointsPerElement;
    limits.maximumTotalPoints_ = maximumTotalPoints;
    limits.maximumPressuresPerElement_ = maximumPressuresPerElement;
    limits.maximumTotalPressures_ = maximumTotalPressures;
    limits.maximumStringBytes_ = maximumStringBytes;
    limits.maximumNestingDepth_ = maximumNestingDepth;
    limits.maximumCoordinateMagnitude_ = maximumCoordinateMagnitude;
    limits.maximumLinearExtent_ = maximumLinearExtent;
    return limits;
}

ExcalidrawRestoreLimits ExcalidrawRestoreLimits::defaults() {
    // The eight counts share one type, so two swapped arguments would compile and still pass
    // make's checks.
    return VANTIRO_MUST(make(67'108'864, 10'000, 10'000, 100'000, 10'000, 100'000, 8'388'608, 64,
                             StorableRange::maximumCoordinateMagnitude, StorableRange::maximumLinearExtent));
}

} // namespace vantiro
