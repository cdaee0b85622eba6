// Draws a prepared document into a bitmap of exactly its pixel plan and encodes it as a PNG file: 8-bit
// RGBA, straight alpha, an sRGB chunk and the plan's resolution. Cairo's image surfaces stop at 32,767
// pixels a side, and a whole bitmap would be held twice over, so the bitmap is drawn in horizontal bands,
// a window of them at once on an executor, each a surface of its own under the scene transform shifted to
// its rows, and compressed on the thread that drew it; the compressed bands go to the file in row order
// while later bands draw, so only a few bands are ever in memory. Banding changes neither the pixels nor
// the report, and the band cut does not depend on the threads, so neither do the file's bytes. The three
// platform steps are replaceable.
#pragma once

#include "DrawExport/Contracts/ExportFailure.hpp"
#include "DrawExport/Contracts/ExportJob.hpp"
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
#include <utility>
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

// Bytes left as they are when the buffer grows, for pixels that are written before they are read.
template <class T> struct UninitializedAllocator : std::allocator<T> {
    template <class U> struct rebind { using other = UninitializedAllocator<U>; };
    UninitializedAllocator() = default;
    template <class U> UninitializedAllocator(const UninitializedAllocator<U>&) noexcept {}
    template <class U> void construct(U* at) noexcept { ::new (static_cast<void*>(at)) U; }
    template <class U, class... Arguments> void construct(U* at, Arguments&&... arguments) {
        ::new (static_cast<void*>(at)) U(std::forward<Arguments>(arguments)...);
    }
};
using PNGPixelBuffer = std::vector<std::uint8_t, UninitializedAllocator<std::uint8_t>>;

// A band's or tile's pixels: red, green, blue and alpha, straight (not premultiplied), rows top to bottom.
struct PNGBandImage {
    PNGBand band;
    std::int64_t width = 0;
    PNGPixelBuffer pixels;
};

// A band's rows as its sink compressed them, with the checksum and length of what was compressed, which
// the sink needs to close the file's stream.
struct PNGEncodedBand {
    PNGBand band;
    std::string bytes;
    std::uint32_t checksum = 0;
    std::int64_t length = 0;
};

// Compresses the bitmap's bands, several at once, takes them in row order and gives the file's bytes at
// the end.
class PNGDataSink {
public:
    virtual ~PNGDataSink() = default;
    // Any thread, several bands at once: the band compressed, or nothing when it cannot be.
    virtual std::optional<PNGEncodedBand> encode(const PNGBandImage& image) const = 0;
    // One band after the other in row order. False when the band cannot be taken; the sink is then
    // unusable.
    virtual bool write(const PNGEncodedBand& band) = 0;
    // The file's bytes made so far and not taken before, so that they can go to the file while later
    // bands draw; a sink that keeps them all for the end gives nothing here.
    virtual std::string takeReady() { return {}; }
    // The file's bytes not taken yet.
    virtual std::optional<std::string> finish() = 0;
};

struct PNGImageEncoder {
    // Nothing: allocationFailed.
    std::function<std::optional<PNGBandCanvas>(const PNGPixelPlan&, const PNGBand&)> makeContext;
    // Nothing: renderFailed.
    std::function<std::optional<PNGBandImage>(PNGBandCanvas&)> makeImage;
    // Nothing, a band it cannot compress, a refused write or no bytes at the end: encodingFailed.
    std::function<std::unique_ptr<PNGDataSink>(const PNGPixelPlan&)> makeData;
    // Where the bands are drawn and compressed, as many at once as it has threads; without one, one at a
    // time on the caller.
    Executor* executor = nullptr;
    // Rows per band; 0 to choose from the bitmap's size alone.
    std::int64_t bandRows = 0;

    // zlib's level: level 1 takes half the time of the default 6 for a file a few percent larger
    // (drawings are flat colour, which every level packs well).
    static constexpr int compressionLevel = 1;

    static PNGImageEncoder live();
    static PNGImageEncoder failingContext();
    static PNGImageEncoder failingImage();
    static PNGImageEncoder failingData();

    struct Rendered {
        // The file's bytes; without those handed to the output, if one was given.
        std::string data;
        // The file's length.
        std::int64_t byteCount = 0;
        // Every element of the scene once: drawn plus skipped is the element count.
        RenderReport report;
    };
    // allocationFailed, renderFailed or encodingFailed: the first band's failure in row order. With an
    // output, each band's bytes go to it in row order as soon as they are ready (the data is left empty),
    // and its refusal fails with destinationWriteFailed.
    std::expected<Rendered, ExportFailure> render(const PreparedExportDocument& document,
                                                  const PNGPixelPlan& plan,
                                                  const ExportByteSink& output = nullptr) const;

    // The bands of a plan under this encoder's band height, and the tiles of one band: the
    // whole band, or equal pieces of it when the bitmap is wider than Cairo's largest surface.
    std::vector<PNGBand> bands(const PNGPixelPlan& plan) const;
    static std::vector<PNGBand> tiles(const PNGBand& band);
};

} // namespace vantiro
