/*
 * Turns a document into PNG bytes by cutting the bitmap into bands and running them through a
 * banded renderer. For each band, drawBand draws its tiles, joins them into one image and
 * compresses it; takeBand then writes the result to the sink and, with an output, passes on the
 * bytes that are ready. The two meet in one outcome slot per band, which carries the compressed
 * rows forward or the reason for a failure. When the bands are through, the sink's finish supplies
 * the remaining bytes.
 */
#include "DrawExport/PNG/PNGImageEncoder.hpp"

#include "DrawExport/PNG/DeflatePNGDataSink.hpp"
#include "DrawRendering/Renderer/BandedRenderer.hpp"

#include <algorithm>
#include <cstring>
#include <utility>

namespace vantiro {

namespace {

// A band's surface and its copy as straight RGBA stay near this size, so a few bands in flight hold
// little memory even for the largest bitmap.
constexpr std::int64_t bandBytesTarget = 2 * 1024 * 1024;
// A bitmap too small to fill that many bands is still cut into about this many, of at least the least
// rows, so that it draws and compresses on several threads. Fixed numbers rather than the executor's
// threads: the file's bytes depend on the cut.
constexpr std::int64_t bandsAtLeast = 16;
constexpr std::int64_t leastBandRows = 32;

std::optional<PNGBandCanvas> makeLiveCanvas(const PNGPixelPlan& plan, const PNGBand& band) {
    // Checked while the numbers are still 64-bit, so that the casts to int below cannot cut them.
    // A band reaching past the bitmap is refused as well.
    if (band.columns > Graphics::ImageSurface::maximumSide ||
        band.rows > Graphics::ImageSurface::maximumSide || band.left + band.columns > plan.pixelWidth ||
        band.top + band.rows > plan.pixelHeight)
        return std::nullopt;
    std::expected<Graphics::ImageSurface, Graphics::GraphicsError> surface =
        Graphics::ImageSurface::make(static_cast<int>(band.columns), static_cast<int>(band.rows));
    if (!surface)
        return std::nullopt;
    std::expected<Graphics::GraphicsContext, Graphics::GraphicsError> context =
        Graphics::GraphicsContext::make(*surface);
    if (!context)
        return std::nullopt;
    return PNGBandCanvas{band, std::move(*surface), std::move(*context)};
}

// Cairo's pixels are premultiplied, native-endian 32-bit words; the file's are straight bytes.
std::optional<PNGBandImage> makeLiveImage(PNGBandCanvas& canvas) {
    cairo_surface_t* surface = canvas.surface.raw();
    // Cairo may hold drawing back; the flush completes it before the pixel memory is read
    // directly.
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    if (data == nullptr || cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS)
        return std::nullopt;
    const int width = cairo_image_surface_get_width(surface);
    const int height = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    PNGBandImage image{canvas.band, width, {}};
    image.pixels.resize(static_cast<std::size_t>(width) * 4 * static_cast<std::size_t>(height));
    std::uint8_t* out = image.pixels.data();
    for (int y = 0; y < height; ++y) {
        // Cairo's stride is in bytes and may exceed width * 4, so each row is found through it,
        // while the output is packed without gaps.
        const unsigned char* row = data + static_cast<std::ptrdiff_t>(y) * stride;
        for (int x = 0; x < width; ++x, out += 4) {
            std::uint32_t word;
            std::memcpy(&word, row + x * 4, 4);
            // Taken from the word by shifts, alpha is the top byte on either byte order; the order
            // of the bytes in memory would differ.
            const std::uint32_t a = word >> 24;
            // Opaque pixels, most of a drawing, divide by 255 to themselves.
            if (a == 255) {
                out[0] = static_cast<std::uint8_t>(word >> 16);
                out[1] = static_cast<std::uint8_t>(word >> 8);
                out[2] = static_cast<std::uint8_t>(word);
                out[3] = 255;
                continue;
            }
            const std::uint32_t channels[3] = {(word >> 16) & 0xff, (word >> 8) & 0xff, word & 0xff};
            // Adding a / 2 rounds to the nearest: alpha 128 with channel 64 gives (16320 + 64) /
            // 128 = 128. The minimum catches a channel above its alpha, such as 101 at alpha 100,
            // which would give 258. Alpha 0 has no colour to recover and would divide by zero.
            for (int c = 0; c < 3; ++c)
                out[c] = a == 0 ? 0
                                : static_cast<std::uint8_t>(
                                      std::min<std::uint32_t>(255, (channels[c] * 255 + a / 2) / a));
            out[3] = static_cast<std::uint8_t>(a);
        }
    }
    return image;
}

// Accepts every band and refuses only at the end, so a render with it draws the whole picture
// before it fails with encodingFailed.
class RefusingDataSink final : public PNGDataSink {
public:
    std::optional<PNGEncodedBand> encode(const PNGBandImage& image) const override {
        return PNGEncodedBand{image.band, {}, 0, 0};
    }
    bool write(const PNGEncodedBand&) override { return true; }
    std::optional<std::string> finish() override { return std::nullopt; }
};

// A band's image compressed, or why it has none.
struct BandOutcome {
    // Must be set before a band's step returns false: render reads it without a check for the band
    // that the renderer names as failed.
    std::optional<ExportFailure> failure;
    // Held only from drawing to compression.
    PNGBandImage image;
    PNGEncodedBand encoded;
};

BandedRenderer::Cut cutOf(const std::vector<PNGBand>& bandList) {
    BandedRenderer::Cut cut;
    for (const PNGBand& band : bandList)
        cut.bands.push_back({band.top, band.rows});
    // The first band's tiles serve for all, since each band of a plan spans the full width and so
    // is cut at the same columns.
    if (!bandList.empty())
        for (const PNGBand& tile : PNGImageEncoder::tiles(bandList.front()))
            cut.columns.push_back({tile.left, tile.columns});
    return cut;
}

// The encoder's way of drawing a band: tile by tile, each on a surface of its own from the encoder's
// context maker, under the scene transform shifted to it, read back through the encoder's image maker,
// then compressed by the sink.
struct BandedDrawing {
    // These refer to render's arguments and locals, so a drawing must not outlive that call.
    const PNGImageEncoder& encoder;
    const PNGDataSink& sink;
    const PreparedExportDocument& document;
    const PNGPixelPlan& plan;
    const std::vector<PNGBand>& bandList;
    // One slot per band, sized before drawing starts and not resized after, so threads working on
    // different bands write here without a lock.
    std::vector<BandOutcome> outcomes;

    bool opaque() const { return document.common.background == ExportBackgroundMode::document; }

    std::optional<PNGBandImage> drawTile(BandedRenderer& renderer, std::size_t band, std::size_t column,
                                         const PNGBand& tile) {
        BandOutcome& outcome = outcomes[band];
        // A missing context maker counts as a failed allocation, just like one that gives nothing.
        std::optional<PNGBandCanvas> canvas =
            encoder.makeContext ? encoder.makeContext(plan, tile) : std::nullopt;
        if (!canvas) {
            outcome.failure = ExportFailure::of(ExportFailure::Kind::allocationFailed);
            return std::nullopt;
        }
        // Cairo draws the first paint on a fresh, clear surface by another road that rounds differently;
        // which element comes first differs from band to band, so no band takes that road.
        cairo_surface_mark_dirty(canvas->surface.raw());
        // With a transparent background nothing is painted, and the surface keeps its clear
        // pixels.
        if (opaque())
            canvas->context.paint(document.canvasColor.red, document.canvasColor.green,
                                  document.canvasColor.blue, document.canvasColor.alpha);
        const double s = plan.scale;
        // Moves the tile's top left corner to the surface's origin: for a tile with top 131,
        // whatever belongs in bitmap row 131 lands in surface row 0. The scale stays the same, so
        // tiles line up without a seam in position.
        const AffineTransform2D shifted =
            AffineTransform2D::make(s, 0, 0, s,
                                    plan.sceneToOutput.tx.value() - static_cast<double>(tile.left),
                                    plan.sceneToOutput.ty.value() - static_cast<double>(tile.top))
                .value_or(plan.sceneToOutput);
        renderer.drawTile(band, column, canvas->context.raw(), shifted);
        std::optional<PNGBandImage> image = encoder.makeImage ? encoder.makeImage(*canvas) : std::nullopt;
        // The image maker is replaceable, and the row copies in drawBandImage rely on exactly this
        // size, so a wrong one is stopped here.
        if (!image || image->width != tile.columns ||
            image->pixels.size() != static_cast<std::size_t>(tile.columns * tile.rows * 4)) {
            outcome.failure = ExportFailure::of(ExportFailure::Kind::renderFailed);
            return std::nullopt;
        }
        return image;
    }

    bool drawBand(BandedRenderer& renderer, std::size_t index) {
        BandOutcome& outcome = outcomes[index];
        if (!drawBandImage(renderer, index))
            return false;
        std::optional<PNGEncodedBand> encoded = sink.encode(outcome.image);
        // Frees the raw pixels at once; a band waiting for its turn to be written then holds only
        // its compressed bytes.
        outcome.image = PNGBandImage();
        if (!encoded) {
            outcome.failure = ExportFailure::of(ExportFailure::Kind::encodingFailed);
            return false;
        }
        outcome.encoded = std::move(*encoded);
        return true;
    }

    bool drawBandImage(BandedRenderer& renderer, std::size_t index) {
        const PNGBand& band = bandList[index];
        const std::vector<PNGBand> bandTiles = PNGImageEncoder::tiles(band);
        BandOutcome& outcome = outcomes[index];
        // The usual case, a bitmap no wider than a surface: the tile is the whole band, and its
        // pixels are moved rather than copied.
        if (bandTiles.size() == 1) {
            std::optional<PNGBandImage> image = drawTile(renderer, index, 0, bandTiles.front());
            if (image)
                outcome.image = std::move(*image);
            return image.has_value();
        }
        // The buffer starts with undefined bytes. The tiles cover the band without gaps, so each
        // byte is written before encode reads it; after a failed tile the image is not encoded.
        outcome.image = PNGBandImage{band, band.columns,
                                     PNGPixelBuffer(static_cast<std::size_t>(band.columns * band.rows * 4))};
        for (std::size_t t = 0; t < bandTiles.size(); ++t) {
            const PNGBand& tile = bandTiles[t];
            const std::optional<PNGBandImage> image = drawTile(renderer, index, t, tile);
            if (!image)
                return false;
            // Rows of a tile are narrower than the band's, so they are copied one by one. In a
            // band 40000 wide, row 1 of the tile at left 20000 starts at pixel 60000, byte 240000.
            for (std::int64_t row = 0; row < tile.rows; ++row)
                std::memcpy(outcome.image.pixels.data() + (row * band.columns + tile.left - band.left) * 4,
                            image->pixels.data() + row * tile.columns * 4,
                            static_cast<std::size_t>(tile.columns * 4));
        }
        return true;
    }
};

} // namespace

PNGImageEncoder PNGImageEncoder::live() {
    return PNGImageEncoder{
        &makeLiveCanvas, &makeLiveImage,
        [](const PNGPixelPlan& plan) { return detail::makeDeflatePNGDataSink(plan, compressionLevel); },
        nullptr, 0};
}

PNGImageEncoder PNGImageEncoder::failingContext() {
    PNGImageEncoder encoder = live();
    encoder.makeContext = [](const PNGPixelPlan&, const PNGBand&) { return std::optional<PNGBandCanvas>(); };
    return encoder;
}

PNGImageEncoder PNGImageEncoder::failingImage() {
    PNGImageEncoder encoder = live();
    encoder.makeImage = [](PNGBandCanvas&) { return std::optional<PNGBandImage>(); };
    return encoder;
}

PNGImageEncoder PNGImageEncoder::failingData() {
    PNGImageEncoder encoder = live();
    encoder.makeData = [](const PNGPixelPlan&) -> std::unique_ptr<PNGDataSink> {
        return std::make_unique<RefusingDataSink>();
    };
    return encoder;
}

std::vector<PNGBand> PNGImageEncoder::bands(const PNGPixelPlan& plan) const {
    std::int64_t rows = bandRows;
    if (rows <= 0) {
        // With 16000 bytes per row and 3000 rows, size allows 131 rows and count asks for 188, so
        // bands get 131: 22 full ones and a last of 118. At 100 rows of the same width, the count
        // gives the least of 32, so the bands are 32, 32, 32 and 4. The outer maximum keeps one
        // row when a single row exceeds the target.
        const std::int64_t bySize =
            std::max<std::int64_t>(1, bandBytesTarget / std::max<std::int64_t>(1, plan.bytesPerRow));
        const std::int64_t byCount =
            std::max(leastBandRows, (plan.pixelHeight + bandsAtLeast - 1) / bandsAtLeast);
        rows = std::min(bySize, byCount);
    }
    // Also holds a caller's own band height to what a surface allows, and keeps the step above 0
    // so that the loop below ends.
    rows = std::clamp<std::int64_t>(rows, 1, Graphics::ImageSurface::maximumSide);
    std::vector<PNGBand> result;
    for (std::int64_t top = 0; top < plan.pixelHeight; top += rows)
        result.push_back({top, std::min(rows, plan.pixelHeight - top), 0, plan.pixelWidth});
    return result;
}

std::vector<PNGBand> PNGImageEncoder::tiles(const PNGBand& band) {
    const std::int64_t side = Graphics::ImageSurface::maximumSide;
    // Rounding up twice gives nearly equal tiles instead of full ones and a thin rest. With a
    // largest side of 32767, 40000 columns make two tiles of 20000, and 70000 make 23334, 23334
    // and 23332.
    const std::int64_t count = std::max<std::int64_t>(1, (band.columns + side - 1) / side);
    const std::int64_t columns = (band.columns + count - 1) / count;
    std::vector<PNGBand> result;
    for (std::int64_t left = 0; left < band.columns; left += columns)
        result.push_back({band.top, band.rows, band.left + left, std::min(columns, band.columns - left)});
    return result;
}

std::expected<PNGImageEncoder::Rendered, ExportFailure>
PNGImageEncoder::render(const PreparedExportDocument& document, const PNGPixelPlan& plan,
                        const ExportByteSink& output) const {
    const std::vector<PNGBand> bandList = bands(plan);
    std::unique_ptr<PNGDataSink> sink = makeData ? makeData(plan) : nullptr;
    if (!sink)
        return std::unexpected(ExportFailure::of(ExportFailure::Kind::encodingFailed));

    BandedDrawing drawing{*this, *sink, document, plan, bandList, std::vector<BandOutcome>(bandList.size())};
    std::int64_t handed = 0;
    // Counts what goes to the output, since the file's length can no longer be read from the data
    // at the end. Empty pieces are not passed on and count as success.
    const auto handOver = [&output, &handed](const std::string& bytes) {
        if (bytes.empty())
            return true;
        handed += static_cast<std::int64_t>(bytes.size());
        return output(bytes);
    };
    const double s = plan.scale, tx = plan.sceneToOutput.tx.value(), ty = plan.sceneToOutput.ty.value();
    // The bitmap's area taken back into scene coordinates: scale 2, tx -20 and 400 pixels of width
    // give x = 10 and a width of 200.
    const Rect picture = Rect::make(-tx / s, -ty / s, static_cast<double>(plan.pixelWidth) / s,
                                    static_cast<double>(plan.pixelHeight) / s)
                             .value_or(document.exportBounds);
    const RenderCanvasBackgroundPolicy background =
        drawing.opaque() ? RenderCanvasBackgroundPolicy::opaque(document.canvasColor)
                         : RenderCanvasBackgroundPolicy::transparent();
    // Each element is reported by the tile holding the top left corner of its bounds (the first tile for
    // an element without bounds; the nearest for one outside the bitmap). It always paints there, so its
    // outcome is the one a single surface gives.
    BandedRenderer renderer(*document.scene, background, picture, cutOf(bandList),
                            [&](double x, double y) { return std::pair(s * x + tx, s * y + ty); });
    const BandedRenderer::Policy policy{
        .executor = executor,
        // Twice the threads, so that a slow band holds none of them idle while the bands after it wait
        // their turn to be written.
        .window = 2 * static_cast<std::size_t>(Executor::threadsFor(executor)),
        .drawBand = [&](std::size_t band) { return drawing.drawBand(renderer, band); },
        .takeBand =
            [&](std::size_t band) {
                BandOutcome& outcome = drawing.outcomes[band];
                // The write comes first, as it is what may make new bytes ready. The compressed
                // copy is dropped right after it, whether or not the write succeeded.
                if (!sink->write(outcome.encoded))
                    outcome.failure = ExportFailure::of(ExportFailure::Kind::encodingFailed);
                outcome.encoded = PNGEncodedBand();
                // Without an output nothing is taken here, and the bytes stay in the sink until
                // finish returns them.
                if (!outcome.failure && output && !handOver(sink->takeReady()))
                    outcome.failure = ExportFailure::of(ExportFailure::Kind::destinationWriteFailed);
                return !outcome.failure;
            },
    };
    std::expected<RenderReport, std::size_t> report = renderer.render(policy);
    // The error is the index of the failed band, whose slot holds the reason.
    if (!report)
        return std::unexpected(*drawing.outcomes[report.error()].failure);
    std::optional<std::string> data = sink->finish();
    if (!data)
        return std::unexpected(ExportFailure::of(ExportFailure::Kind::encodingFailed));
    // What finish returns is the file's last part here, after all the bands' bytes, so it goes out
    // through the same count.
    if (output) {
        if (!handOver(*data))
            return std::unexpected(ExportFailure::of(ExportFailure::Kind::destinationWriteFailed));
        data->clear();
    }
    // Only one term counts: with an output the data was just cleared, and without one nothing was
    // handed over.
    const std::int64_t byteCount = handed + static_cast<std::int64_t>(data->size());
    return Rendered{std::move(*data), byteCount, std::move(*report)};
}

} // namespace vantiro
