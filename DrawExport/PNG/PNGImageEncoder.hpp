// Draws a prepared document into a bitmap of exactly its pixel plan and encodes it as a PNG file: 8-bit
// RGBA, straight alpha, an sRGB chunk and the plan's resolution. Cairo's image surfaces stop at 32,767
// pixels a side, and a whole bitmap would be held twice over, so the bitmap is drawn in horizontal bands,
// a window of them at once on an executor, each a surface of its own under the scene transform shifted to
// its rows; each window's rows go to the PNG encoder in order before the next is drawn, so only a few bands
// are ever in memory. Banding changes neither the pixels nor the report. The three platform steps are
// replaceable.
#pragma once

#include "DrawExport/Contracts/ExportFailure.hpp"
#include "DrawExport/PNG/PNGPixelPlan.hpp"
#include "DrawExport/Preparation/ExportPreparation.hpp"
#include "DrawRendering/Graphics/GraphicsContext.hpp"
#include "DrawRendering/Graphics/ImageSurface.hpp"
#include "DrawRendering/Renderer/RenderReport.hpp"
#include "Platform/Concurrency/Executor.hpp"

#include <cstdint>
#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vantiro {

// Rows [top, top + rows) and columns [left, left + columns) of the bitmap: a whole band of rows, or one
// of the tiles a band is drawn in when the bitmap is wider than a surface can be.
struct PNGBand {
    std::int64_t top = 0;
    std::int64_t rows = 0;
    std::int64_t left = 0;
    std::int64_t columns = 0;

    bool operator==(const PNGBand&) const = default;
};

// A band's drawing surface with its context, all transparent.
struct PNGBandCanvas {
    PNGBand band;
    Graphics::ImageSurface surface;
    Graphics::GraphicsContext context;
};

// A band's or tile's pixels: red, green, blue and alpha, straight (not premultiplied), rows top to bottom.
struct PNGBandImage {
    PNGBand band;
    std::int64_t width = 0;
    std::vector<std::uint8_t> pixels;
};

// Takes the bitmap's rows in order and gives the file's bytes at the end.
class PNGDataSink {
public:
    virtual ~PNGDataSink() = default;
    // False when the rows cannot be taken; the sink is then unusable.
    virtual bool write(const PNGBandImage& image) = 0;
    virtual std::optional<std::string> finish() = 0;
};

struct PNGImageEncoder {
    // Nothing: allocationFailed.
    std::function<std::optional<PNGBandCanvas>(const PNGPixelPlan&, const PNGBand&)> makeContext;
    // Nothing: renderFailed.
    std::function<std::optional<PNGBandImage>(PNGBandCanvas&)> makeImage;
    // Nothing, a refused write or no bytes at the end: encodingFailed.
    std::function<std::unique_ptr<PNGDataSink>(const PNGPixelPlan&)> makeData;
    // Where the bands are drawn, as many at once as it has threads; without one, one at a time on the caller.
    Executor* executor = nullptr;
    // Rows per band; 0 to choose from the bitmap's size and the executor's threads.
    std::int64_t bandRows = 0;

    // zlib's level. The rows are compressed in order on one thread after each window of bands drawn on all
    // of them, so the compression bounds how fast a large export can be: level 1 takes half the time of the
    // default 6 for a file a few percent larger (drawings are flat colour, which every level packs well).
    static constexpr int compressionLevel = 1;

    static PNGImageEncoder live();
    static PNGImageEncoder failingContext();
    static PNGImageEncoder failingImage();
    static PNGImageEncoder failingData();

    struct Rendered {
        std::string data;
        // Every element of the scene once: drawn plus skipped is the element count.
        RenderReport report;
    };
    // allocationFailed, renderFailed or encodingFailed: the first band's failure in row order.
    std::expected<Rendered, ExportFailure> render(const PreparedExportDocument& document,
                                                  const PNGPixelPlan& plan) const;

    // The bands of a plan under this encoder's band height and executor, and the tiles of one band: the
    // whole band, or equal pieces of it when the bitmap is wider than Cairo's largest surface.
    std::vector<PNGBand> bands(const PNGPixelPlan& plan) const;
    static std::vector<PNGBand> tiles(const PNGBand& band);
};

} // namespace vantiro
