#include "DrawRendering/Renderer/BandedRenderer.hpp"

#include "DrawRendering/Renderer/CairoRenderer.hpp"

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <optional>

namespace vantiro {

namespace {

// The last span starting at or before `position`: the first for a position before them all or not a
// number, the last for one after them all.
std::size_t spanAt(const std::vector<BandedRenderer::Span>& spans, double position) {
    std::size_t index = 0;
    while (index + 1 < spans.size() && position >= static_cast<double>(spans[index + 1].start))
        ++index;
    return index;
}

std::vector<std::uint32_t> ownersOf(const RenderScene& scene, const BandedRenderer::Cut& cut,
                                    const BandedRenderer::SceneToDevice& sceneToDevice) {
    const std::size_t columns = std::max<std::size_t>(1, cut.columns.size());
    std::vector<std::uint32_t> owners(scene.elements.size(), 0);
    for (std::size_t index = 0; index < scene.elements.size(); ++index)
        if (const std::optional<Rect>& bounds = scene.elements[index].visualBounds) {
            const auto [x, y] = sceneToDevice(bounds->minX().value(), bounds->minY().value());
            owners[index] =
                static_cast<std::uint32_t>(spanAt(cut.bands, y) * columns + spanAt(cut.columns, x));
        }
    return owners;
}

} // namespace

BandedRenderer::BandedRenderer(const RenderScene& scene, const RenderCanvasBackgroundPolicy& background,
                               const Rect& picture, Cut cut, const SceneToDevice& sceneToDevice)
    : scene_(scene), background_(background), picture_(picture), cut_(std::move(cut)),
      owners_(ownersOf(scene, cut_, sceneToDevice)), reports_(cut_.bands.size()) {}

void BandedRenderer::drawTile(std::size_t band, std::size_t column, cairo_t* context,
                              const AffineTransform2D& sceneToUser) {
    drawTile(band, column, context, sceneToUser, scene_, owners_);
}

void BandedRenderer::drawTile(std::size_t band, std::size_t column, cairo_t* context,
                              const AffineTransform2D& sceneToUser, const RenderScene& part,
                              const std::vector<std::uint32_t>& partOwners) {
    const std::size_t tile = band * std::max<std::size_t>(1, cut_.columns.size()) + column;
    const RenderReport drawn = CairoRenderer::render(
        part, context, sceneToUser, background_,
        CairoRenderer::RenderBand{picture_, &partOwners, static_cast<std::uint32_t>(tile)});
    RenderReport& report = reports_[band];
    report.drawnElements += drawn.drawnElements;
    report.skippedElements += drawn.skippedElements;
    report.issues.insert(report.issues.end(), drawn.issues.begin(), drawn.issues.end());
}

std::expected<RenderReport, std::size_t> BandedRenderer::render(const Policy& policy) {
    const std::size_t count = cut_.bands.size();
    const std::size_t window = policy.window == 0 ? std::max<std::size_t>(1, count) : policy.window;
    RenderReport whole;
    std::vector<RenderReport::Issue> issues;
    // Bands are drawn in order, at most a window ahead of the first band not yet taken; whichever thread
    // finishes a band takes the bands that are ready, in order and one thread at a time, so that taking
    // (encoding, for an export) overlaps the drawing of the bands after it.
    std::mutex mutex;
    std::condition_variable progressed;
    // Per band: not finished yet, finished without a picture (failed or skipped), or drawn.
    enum class BandState : char { pending, failed, drawn };
    std::vector<BandState> states(count, BandState::pending);
    std::size_t next = 0; // the first band not yet taken
    bool taking = false, stop = false;
    std::optional<std::size_t> stopped;
    const auto takeReady = [&](std::unique_lock<std::mutex>& lock) {
        while (!taking && !stop && next < count && states[next] != BandState::pending) {
            const std::size_t band = next;
            taking = true;
            lock.unlock();
            bool taken = false;
            try {
                taken = states[band] == BandState::drawn && (!policy.takeBand || policy.takeBand(band));
            } catch (...) {
                lock.lock();
                taking = false;
                stop = true;
                progressed.notify_all();
                throw;
            }
            lock.lock();
            taking = false;
            if (!taken) {
                stop = true;
                stopped = band;
            } else {
                RenderReport& report = reports_[band];
                whole.drawnElements += report.drawnElements;
                whole.skippedElements += report.skippedElements;
                issues.insert(issues.end(), report.issues.begin(), report.issues.end());
                report = RenderReport();
                ++next;
            }
            progressed.notify_all();
        }
    };
    Executor::run(policy.executor, count, [&](std::size_t band) {
        std::unique_lock lock(mutex);
        progressed.wait(lock, [&] { return stop || band < next + window; });
        bool ok = false;
        if (!stop) {
            lock.unlock();
            try {
                ok = policy.drawBand(band);
            } catch (...) {
                lock.lock();
                stop = true;
                progressed.notify_all();
                throw;
            }
            lock.lock();
        }
        states[band] = ok ? BandState::drawn : BandState::failed;
        takeReady(lock);
    });
    if (stopped)
        return std::unexpected(*stopped);
    orderIssuesAsDrawn(issues, scene_);
    whole.issues = std::move(issues);
    return whole;
}

} // namespace vantiro
