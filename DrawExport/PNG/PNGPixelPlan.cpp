/*
 * Works out a PNG's pixel grid from the export bounds and a scale, or returns the first failure
 * met. Sizes stay floating point until they are checked, then become integers for the byte counts.
 * The transform is built last, from the same rounded sizes, so that drawing and bitmap agree.
 */
#include "DrawExport/PNG/PNGPixelPlan.hpp"

#include <cmath>

namespace vantiro {

namespace {

std::unexpected<ExportFailure> planFailure(ExportFailure::Kind kind) {
    return std::unexpected(ExportFailure::of(kind));
}

} // namespace

std::expected<PNGPixelPlan, ExportFailure> PNGPixelPlan::make(const Rect& exportBounds, double scale) {
    using Kind = ExportFailure::Kind;
    if (!std::isfinite(scale) || !(scale > 0))
        return std::unexpected(ExportFailure::invalidSetting(ExportSettingID{"png.scale"}));
    const double dpi = baseDotsPerInch * scale;
    // A finite scale can still overflow here: 1e307 times 72 is infinite.
    if (!std::isfinite(dpi) || !(dpi > 0))
        return std::unexpected(ExportFailure::invalidSetting(ExportSettingID{"png.scale"}));
    const double x = exportBounds.minX().value(), y = exportBounds.minY().value();
    const double w = exportBounds.width().value(), h = exportBounds.height().value();
    if (!std::isfinite(w) || !std::isfinite(h) || !(w > 0) || !(h > 0))
        return planFailure(Kind::invalidBounds);
    const double fw = w * scale, fh = h * scale;
    // Kept as doubles until they are known to fit: a huge padding makes them far beyond any integer.
    const double pw = std::ceil(fw), ph = std::ceil(fh);
    // Two finite factors can still overflow to infinity or underflow to 0, so the products are
    // checked again.
    if (!std::isfinite(fw) || !(fw > 0) || !(pw >= 1) || !std::isfinite(fh) || !(fh > 0) || !(ph >= 1))
        return planFailure(Kind::invalidBounds);
    // Must come before the casts, as converting a double beyond the integer's range is undefined.
    if (pw > static_cast<double>(maximumDimension) || ph > static_cast<double>(maximumDimension))
        return planFailure(Kind::dimensionLimitExceeded);
    const auto width = static_cast<std::int64_t>(pw), height = static_cast<std::int64_t>(ph);
    const std::int64_t bytesPerRow = bytesPerPixel * width;
    const std::int64_t byteCount = bytesPerRow * height; // at most 2^17 × 2^15: no overflow
    if (byteCount > maximumBitmapByteCount)
        return planFailure(Kind::bitmapMemoryLimitExceeded);
    // Rounding up leaves a margin, split between both sides: bounds starting at x = 10 and 100.5
    // wide give 101 pixels at scale 1 and an offset of 0.25 - 10 = -9.75, which puts the left edge
    // at 0.25.
    const std::optional<AffineTransform2D> transform =
        AffineTransform2D::make(scale, 0, 0, scale, (pw - fw) / 2 - x * scale, (ph - fh) / 2 - y * scale);
    if (!transform)
        return planFailure(Kind::invalidBounds);
    return PNGPixelPlan{width, height, bytesPerRow, byteCount, scale, *transform, dpi};
}

std::int64_t PNGPixelPlan::pixelsPerMetre() const {
    // The file holds at most 2^31 - 1; a tiny drawing at a huge scale would pass it.
    const double perMetre = std::round(dotsPerInch / 0.0254);
    return perMetre < 2147483647.0 ? static_cast<std::int64_t>(perMetre) : 2147483647;
}

} // namespace vantiro
