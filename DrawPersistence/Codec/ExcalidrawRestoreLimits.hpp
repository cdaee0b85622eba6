// What a load may cost: eight counts that end a load with an error when exceeded, and two magnitudes in
// scene units that the element readers repair instead (an oversized coordinate, an overlong line). The
// document reader, the clipboard reader and the element readers all read under one value of this.
#pragma once

#include <cstdint>
#include <optional>

namespace vantiro {

class ExcalidrawRestoreLimits {
public:
    // No value unless every count is at least 1 and both magnitudes are finite and above 0.
    static std::optional<ExcalidrawRestoreLimits>
    make(std::int64_t maximumDocumentBytes, std::int64_t maximumElements,
         std::int64_t maximumPointsPerElement, std::int64_t maximumTotalPoints,
         std::int64_t maximumPressuresPerElement, std::int64_t maximumTotalPressures,
         std::int64_t maximumStringBytes, std::int64_t maximumNestingDepth, double maximumCoordinateMagnitude,
         double maximumLinearExtent);

    // 64 MiB, 10,000 elements, 10,000 and 100,000 points, 10,000 and 100,000 pressures, 8 MiB strings,
    // depth 64, coordinates up to 1,000,000 and lines up to 75,000 across (the range the store keeps live
    // elements within: StorableRange). The size is four times what a
    // hostile file needs to be kept to, because it also bounds what we read back of our own saves: a
    // document's save spells out every defaulted field and the original text beside each text, so a file
    // of older texts comes back up to twice its size and more.
    static ExcalidrawRestoreLimits defaults();

    std::int64_t maximumDocumentBytes() const { return maximumDocumentBytes_; }
    std::int64_t maximumElements() const { return maximumElements_; }
    std::int64_t maximumPointsPerElement() const { return maximumPointsPerElement_; }
    std::int64_t maximumTotalPoints() const { return maximumTotalPoints_; }
    std::int64_t maximumPressuresPerElement() const { return maximumPressuresPerElement_; }
    std::int64_t maximumTotalPressures() const { return maximumTotalPressures_; }
    // UTF-8 bytes of any string value or object key, and of pasted plain text.
    std::int64_t maximumStringBytes() const { return maximumStringBytes_; }
    std::int64_t maximumNestingDepth() const { return maximumNestingDepth_; }
    // Any coordinate, size, point, fixed-point component or baseline read from an element.
    double maximumCoordinateMagnitude() const { return maximumCoordinateMagnitude_; }
    // The width or height of a line's or arrow's point bounds.
    double maximumLinearExtent() const { return maximumLinearExtent_; }

    bool operator==(const ExcalidrawRestoreLimits&) const = default;

private:
    ExcalidrawRestoreLimits() = default;

    std::int64_t maximumDocumentBytes_ = 0;
    std::int64_t maximumElements_ = 0;
    std::int64_t maximumPointsPerElement_ = 0;
    std::int64_t maximumTotalPoints_ = 0;
    std::int64_t maximumPressuresPerElement_ = 0;
    std::int64_t maximumTotalPressures_ = 0;
    std::int64_t maximumStringBytes_ = 0;
    std::int64_t maximumNestingDepth_ = 0;
    double maximumCoordinateMagnitude_ = 0.0;
    double maximumLinearExtent_ = 0.0;
};

} // namespace vantiro
