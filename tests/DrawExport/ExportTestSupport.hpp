// Shared by the export tests: render scenes and prepared documents in a few words, and PNG files read
// back with libpng (pixels as straight RGBA, the resolution and whether the sRGB chunk is there).
#pragma once

#include "DrawExport/PNG/PNGImageEncoder.hpp"
#include "DrawExport/Preparation/ExportPreparation.hpp"
#include "DrawGeometry/Angle.hpp"
#include "DrawGeometry/ElementTransform.hpp"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vantiro::ExportTest {

inline Rect rect(double x, double y, double width, double height) {
    return *Rect::make(x, y, width, height);
}

struct FilledBox {
    std::string id;
    Rect frame;
    RenderColor color{1, 0, 0, 1};
    RenderFillPattern pattern = RenderFillPattern::solid();
    std::optional<RenderStroke> stroke;
    RenderPaint paint = RenderPaint::color(RenderColor{1, 0, 0, 1});
};

// A box filled over its frame (in the element's own space, origin at the frame's corner), with its frame
// as its visual bounds (grown by half the stroke).
RenderElement box(const FilledBox& box);
inline RenderElement solidBox(std::string id, Rect frame, RenderColor color) {
    return box(FilledBox{std::move(id), frame, color, RenderFillPattern::solid(), std::nullopt,
                         RenderPaint::color(color)});
}

PreparedExportDocument document(RenderScene scene, Rect exportBounds,
                                ExportBackgroundMode background = ExportBackgroundMode::document,
                                RenderColor canvas = RenderColor{1, 1, 1, 1});

struct DecodedPNG {
    std::int64_t width = 0;
    std::int64_t height = 0;
    std::vector<std::uint8_t> pixels; // straight RGBA, rows top to bottom
    bool hasSRGB = false;
    std::int64_t pixelsPerMetreX = 0;
    std::int64_t pixelsPerMetreY = 0;
    int bitDepth = 0;
    int colorType = -1;

    struct Pixel {
        int red, green, blue, alpha;
        bool operator==(const Pixel&) const = default;
    };
    Pixel at(std::int64_t x, std::int64_t y) const {
        if (x < 0 || y < 0 || x >= width || y >= height)
            return {-1, -1, -1, -1};
        const std::uint8_t* p = pixels.data() + (y * width + x) * 4;
        return {p[0], p[1], p[2], p[3]};
    }
};

// Nothing when libpng refuses the bytes.
std::optional<DecodedPNG> decodePNG(const std::string& bytes);

// A data step that hands the rows to libpng's own writer, one band after the other, as the reference the
// live encoding's pixels are compared with. Nothing when libpng cannot start.
std::unique_ptr<PNGDataSink> libPNGReferenceSink(const PNGPixelPlan& plan);

} // namespace vantiro::ExportTest
