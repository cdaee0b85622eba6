#include "DrawExport/PNG/PNGImageEncoder.hpp"

#include "DrawExport/PNG/LibPNGDataSink.hpp"
#include "DrawRendering/Renderer/CairoRenderer.hpp"
#include "Platform/Concurrency/Executor.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <deque>
#include <future>
#include <system_error>
#include <thread>
#include <unordered_map>

namespace vantiro {

namespace {

// A band's surface and its copy as straight RGBA stay near this size, so a few bands in flight hold
// little memory even for the largest bitmap.
constexpr std::int64_t bandBytesTarget = 2 * 1024 * 1024;

std::optional<PNGBandCanvas> makeLiveCanvas(const PNGPixelPlan& plan, const PNGBand& band) {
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
        const unsigned char* row = data + static_cast<std::ptrdiff_t>(y) * stride;
        for (int x = 0; x < width; ++x, out += 4) {
            std::uint32_t word;
            std::memcpy(&word, row + x * 4, 4);
            const std::uint32_t a = word >> 24;
            const std::uint32_t channels[3] = {(word >> 16) & 0xff, (word >> 8) & 0xff, word & 0xff};
            for (int c = 0; c < 3; ++c)
                out[c] = a == 0 ? 0
                                : static_cast<std::uint8_t>(
                                      std::min<std::uint32_t>(255, (channels[c] * 255 + a / 2) / a));
            out[3] = static_cast<std::uint8_t>(a);
        }
    }
    return image;
}

class RefusingDataSink final : public PNGDataSink {
public:
    bool write(const PNGBandImage&) override { return true; }
    std::optional<std::string> finish() override { return std::nullopt; }
};

int coreCount() {
    return Executor::availableCores();
}

struct BandOutcome {
    std::optional<ExportFailure> failure;
    PNGBandImage image;
    RenderReport report;
};

} // namespace

PNGImageEncoder PNGImageEncoder::live() {
    return PNGImageEncoder{
        &makeLiveCanvas, &makeLiveImage,
        [](const PNGPixelPlan& plan) { return detail::makeLibPNGDataSink(plan, compressionLevel); }, 0, 0};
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
    const std::int64_t threads = threadCount > 0 ? threadCount : coreCount();
    std::int64_t rows = bandRows;
    if (rows <= 0) {
        const std::int64_t bySize =
            std::max<std::int64_t>(1, bandBytesTarget / std::max<std::int64_t>(1, plan.bytesPerRow));
        const std::int64_t byThreads = (plan.pixelHeight + threads - 1) / threads;
        rows = std::min(bySize, byThreads);
    }
    rows = std::clamp<std::int64_t>(rows, 1, Graphics::ImageSurface::maximumSide);
    std::vector<PNGBand> result;
    for (std::int64_t top = 0; top < plan.pixelHeight; top += rows)
        result.push_back({top, std::min(rows, plan.pixelHeight - top), 0, plan.pixelWidth});
    return result;
}

std::vector<PNGBand> PNGImageEncoder::tiles(const PNGBand& band) {
    const std::int64_t side = Graphics::ImageSurface::maximumSide;
    const std::int64_t count = std::max<std::int64_t>(1, (band.columns + side - 1) / side);
    const std::int64_t columns = (band.columns + count - 1) / count;
    std::vector<PNGBand> result;
    for (std::int64_t left = 0; left < band.columns; left += columns)
        result.push_back({band.top, band.rows, band.left + left, std::min(columns, band.columns - left)});
    return result;
}

std::expected<PNGImageEncoder::Rendered, ExportFailure>
PNGImageEncoder::render(const PreparedExportDocument& document, const PNGPixelPlan& plan) const {
    using Kind = ExportFailure::Kind;
    const std::vector<PNGBand> bandList = bands(plan);
    const RenderScene& scene = document.scene;
    const double s = plan.scale, tx = plan.sceneToOutput.tx.value(), ty = plan.sceneToOutput.ty.value();

    // Each element is reported by one tile only: the one holding the top left corner of its bounds (the
    // first tile for an element without bounds; the nearest for one outside the bitmap). It always paints
    // there, so its outcome is the one a single surface gives.
    const std::int64_t rowsPerBand = bandList.empty() ? 1 : bandList.front().rows;
    const std::vector<PNGBand> columnTiles =
        bandList.empty() ? std::vector<PNGBand>() : tiles(bandList.front());
    const std::int64_t columnsPerTile = columnTiles.empty() ? 1 : columnTiles.front().columns;
    const auto ownerOf = [](double position, std::int64_t step, std::size_t count) -> std::size_t {
        const double index = std::floor(position / static_cast<double>(step));
        const double last = static_cast<double>(count) - 1;
        return !(index > 0)    ? 0
               : index >= last ? static_cast<std::size_t>(last)
                               : static_cast<std::size_t>(index);
    };
    const std::size_t tilesPerBand = std::max<std::size_t>(1, columnTiles.size());
    std::vector<std::vector<bool>> reported(bandList.size() * tilesPerBand,
                                            std::vector<bool>(scene.elements.size(), false));
    for (std::size_t index = 0; index < scene.elements.size() && !bandList.empty(); ++index) {
        const std::optional<Rect>& bounds = scene.elements[index].visualBounds;
        const std::size_t band =
            bounds ? ownerOf(s * bounds->minY().value() + ty, rowsPerBand, bandList.size()) : 0;
        const std::size_t column =
            bounds ? ownerOf(s * bounds->minX().value() + tx, columnsPerTile, tilesPerBand) : 0;
        reported[band * tilesPerBand + column][index] = true;
    }
    const Rect picture = Rect::make(-tx / s, -ty / s, static_cast<double>(plan.pixelWidth) / s,
                                    static_cast<double>(plan.pixelHeight) / s)
                             .value_or(document.exportBounds);
    const bool opaque = document.common.background == ExportBackgroundMode::document;
    const RenderCanvasBackgroundPolicy policy =
        opaque ? RenderCanvasBackgroundPolicy::opaque(document.canvasColor)
               : RenderCanvasBackgroundPolicy::transparent();

    // A band is drawn tile by tile, each on its own surface under the scene transform shifted to it.
    const auto drawTile = [&](const PNGBand& tile, const std::vector<bool>& tileReported,
                              BandOutcome& outcome) -> std::optional<PNGBandImage> {
        std::optional<PNGBandCanvas> canvas = makeContext ? makeContext(plan, tile) : std::nullopt;
        if (!canvas) {
            outcome.failure = ExportFailure::of(Kind::allocationFailed);
            return std::nullopt;
        }
        // Cairo draws the first paint on a fresh, clear surface by another road that rounds differently;
        // which element comes first differs from band to band, so no band takes that road.
        cairo_surface_mark_dirty(canvas->surface.raw());
        if (opaque)
            canvas->context.paint(document.canvasColor.red, document.canvasColor.green,
                                  document.canvasColor.blue, document.canvasColor.alpha);
        const AffineTransform2D shifted =
            AffineTransform2D::make(s, 0, 0, s, tx - static_cast<double>(tile.left),
                                    ty - static_cast<double>(tile.top))
                .value_or(plan.sceneToOutput);
        const RenderReport report = CairoRenderer::render(scene, canvas->context.raw(), shifted, policy,
                                                          CairoRenderer::RenderBand{picture, &tileReported});
        outcome.report.drawnElements += report.drawnElements;
        outcome.report.skippedElements += report.skippedElements;
        outcome.report.issues.insert(outcome.report.issues.end(), report.issues.begin(), report.issues.end());
        std::optional<PNGBandImage> image = makeImage ? makeImage(*canvas) : std::nullopt;
        if (!image || image->width != tile.columns ||
            image->pixels.size() != static_cast<std::size_t>(tile.columns * tile.rows * 4)) {
            outcome.failure = ExportFailure::of(Kind::renderFailed);
            return std::nullopt;
        }
        return image;
    };
    const auto drawBand = [&](std::size_t index) {
        BandOutcome outcome;
        const std::vector<PNGBand> bandTiles = tiles(bandList[index]);
        if (bandTiles.size() == 1) {
            std::optional<PNGBandImage> image =
                drawTile(bandTiles.front(), reported[index * tilesPerBand], outcome);
            if (image)
                outcome.image = std::move(*image);
            return outcome;
        }
        const PNGBand& band = bandList[index];
        outcome.image =
            PNGBandImage{band, band.columns,
                         std::vector<std::uint8_t>(static_cast<std::size_t>(band.columns * band.rows * 4))};
        for (std::size_t t = 0; t < bandTiles.size(); ++t) {
            const PNGBand& tile = bandTiles[t];
            const std::optional<PNGBandImage> image =
                drawTile(tile, reported[index * tilesPerBand + t], outcome);
            if (!image)
                return outcome;
            for (std::int64_t row = 0; row < tile.rows; ++row)
                std::memcpy(outcome.image.pixels.data() + (row * band.columns + tile.left - band.left) * 4,
                            image->pixels.data() + row * tile.columns * 4,
                            static_cast<std::size_t>(tile.columns * 4));
        }
        return outcome;
    };

    std::unique_ptr<PNGDataSink> sink = makeData ? makeData(plan) : nullptr;
    if (!sink)
        return std::unexpected(ExportFailure::of(Kind::encodingFailed));

    const std::size_t window = static_cast<std::size_t>(threadCount > 0 ? threadCount : coreCount());
    const std::launch launch = window > 1 ? std::launch::async : std::launch::deferred;
    std::deque<std::future<BandOutcome>> running;
    std::size_t next = 0;
    Rendered rendered;
    std::vector<RenderReport::Issue> issues;
    std::optional<ExportFailure> failure;
    while (!failure && (next < bandList.size() || !running.empty())) {
        while (next < bandList.size() && running.size() < window) {
            // Without a thread to spare the band is drawn here when its turn comes.
            try {
                running.push_back(std::async(launch, drawBand, next));
            } catch (const std::system_error&) {
                running.push_back(std::async(std::launch::deferred, drawBand, next));
            }
            ++next;
        }
        BandOutcome outcome = running.front().get();
        running.pop_front();
        if (outcome.failure) {
            failure = outcome.failure;
            break;
        }
        rendered.report.drawnElements += outcome.report.drawnElements;
        rendered.report.skippedElements += outcome.report.skippedElements;
        issues.insert(issues.end(), outcome.report.issues.begin(), outcome.report.issues.end());
        if (!sink->write(outcome.image))
            failure = ExportFailure::of(Kind::encodingFailed);
    }
    // Bands still drawing finish before their futures go.
    running.clear();
    if (failure)
        return std::unexpected(*failure);
    std::optional<std::string> data = sink->finish();
    if (!data)
        return std::unexpected(ExportFailure::of(Kind::encodingFailed));

    orderIssuesAsDrawn(issues, scene);
    rendered.report.issues = std::move(issues);
    rendered.data = std::move(*data);
    return rendered;
}

} // namespace vantiro
