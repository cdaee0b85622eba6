// How a PNG export maps onto pixels, decided before anything is drawn: the bitmap's size, its memory,
// the scene-to-pixel transform (the scaled export bounds centred in the whole-pixel grid) and the
// resolution recorded in the file. The limits keep an export within memory.
#pragma once

#include "DrawExport/Contracts/ExportFailure.hpp"
#include "DrawExport/Contracts/ExportJob.hpp"
#include "DrawGeometry/AffineTransform2D.hpp"
#include "DrawGeometry/Rect.hpp"

#include <cstdint>
#include <expected>

namespace vantiro {

struct PNGPixelPlan {
    static constexpr std::int64_t maximumDimension = 32768;
    static constexpr std::int64_t maximumBitmapByteCount = 268435456;
    static constexpr std::int64_t bytesPerPixel = 4;
    static constexpr double baseDotsPerInch = 72;

    std::int64_t pixelWidth = 0;
    std::int64_t pixelHeight = 0;
    std::int64_t bytesPerRow = 0;
    std::int64_t bitmapByteCount = 0;
    double scale = 1;
    AffineTransform2D sceneToOutput;
    double dotsPerInch = baseDotsPerInch;

    // invalidSetting("png.scale"), invalidBounds, dimensionLimitExceeded or bitmapMemoryLimitExceeded;
    // every limit is compared in floating point before anything becomes an integer.
    static std::expected<PNGPixelPlan, ExportFailure> make(const Rect& exportBounds, double scale);

    ExportOutputEstimate estimate() const { return {pixelWidth, pixelHeight, bitmapByteCount}; }
    // The resolution as the file records it: dots per inch over 0.0254, rounded half away from zero.
    std::int64_t pixelsPerMetre() const;

    bool operator==(const PNGPixelPlan&) const = default;
};

} // namespace vantiro
