#include "DrawEditor/Canvas/SceneBands.hpp"

#include "DrawRendering/Renderer/CairoRenderer.hpp"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <functional>
#include <optional>
#include <system_error>
#include <thread>
#include <unordered_map>
#include <vector>

namespace vantiro {

namespace {

cairo_matrix_t cairoMatrix(const AffineTransform2D& transform) {
    cairo_matrix_t matrix;
    cairo_matrix_init(&matrix, transform.m11.value(), transform.m12.value(), transform.m21.value(),
                      transform.m22.value(), transform.tx.value(), transform.ty.value());
    return matrix;
}

struct UserClip {
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
    // The clip is the whole surface: the bands draw unclipped, as an unclipped context does.
    bool coversSurface = false;
};

// The clip's box in scene coordinates: the picture that pattern fills are limited to, whatever the band.
std::optional<Rect> scenePicture(const UserClip& clip, const AffineTransform2D& sceneToUser) {
    cairo_matrix_t userToScene = cairoMatrix(sceneToUser);
    if (cairo_matrix_invert(&userToScene) != CAIRO_STATUS_SUCCESS)
        return std::nullopt;
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
    const double xs[4] = {clip.minX, clip.maxX, clip.maxX, clip.minX};
    const double ys[4] = {clip.minY, clip.minY, clip.maxY, clip.maxY};
    for (int corner = 0; corner < 4; ++corner) {
        double x = xs[corner], y = ys[corner];
        cairo_matrix_transform_point(&userToScene, &x, &y);
        minX = corner == 0 ? x : std::min(minX, x);
        minY = corner == 0 ? y : std::min(minY, y);
        maxX = corner == 0 ? x : std::max(maxX, x);
        maxY = corner == 0 ? y : std::max(maxY, y);
    }
    return Rect::make(minX, minY, maxX - minX, maxY - minY);
}

// What a band needs of the layer's surface and state.
struct Target {
    cairo_surface_t* surface = nullptr;
    unsigned char* data = nullptr;
    cairo_format_t format = CAIRO_FORMAT_ARGB32;
    int width = 0;
    int height = 0;
    int stride = 0;
    double scaleX = 1, scaleY = 1, offsetX = 0, offsetY = 0;
    cairo_matrix_t userToDevice;
    cairo_antialias_t antialias = CAIRO_ANTIALIAS_DEFAULT;
    double tolerance = 0.1;
};

std::optional<Target> imageTarget(cairo_t* context) {
    Target target;
    target.surface = cairo_get_target(context);
    if (cairo_surface_get_type(target.surface) != CAIRO_SURFACE_TYPE_IMAGE)
        return std::nullopt;
    target.format = cairo_image_surface_get_format(target.surface);
    if (target.format != CAIRO_FORMAT_ARGB32 && target.format != CAIRO_FORMAT_RGB24)
        return std::nullopt;
    cairo_surface_flush(target.surface);
    target.data = cairo_image_surface_get_data(target.surface);
    target.width = cairo_image_surface_get_width(target.surface);
    target.height = cairo_image_surface_get_height(target.surface);
    target.stride = cairo_image_surface_get_stride(target.surface);
    if (target.data == nullptr || target.width <= 0 || target.height <= 0)
        return std::nullopt;
    cairo_surface_get_device_scale(target.surface, &target.scaleX, &target.scaleY);
    cairo_surface_get_device_offset(target.surface, &target.offsetX, &target.offsetY);
    cairo_get_matrix(context, &target.userToDevice);
    target.antialias = cairo_get_antialias(context);
    target.tolerance = cairo_get_tolerance(context);
    return target;
}

// The clip as one user-space rectangle; nothing for a clip that is not one axis-aligned rectangle.
std::optional<UserClip> rectangularClip(cairo_t* context) {
    cairo_rectangle_list_t* list = cairo_copy_clip_rectangle_list(context);
    std::optional<UserClip> clip;
    if (list->status == CAIRO_STATUS_SUCCESS && list->num_rectangles == 1) {
        const cairo_rectangle_t& r = list->rectangles[0];
        clip = UserClip{r.x, r.y, r.x + r.width, r.y + r.height};
    }
    cairo_rectangle_list_destroy(list);
    return clip;
}

// A user point's row on the surface.
double surfaceRow(const Target& target, double x, double y) {
    cairo_matrix_transform_point(&target.userToDevice, &x, &y);
    return y * target.scaleY + target.offsetY;
}

struct Band {
    int top = 0;
    int rows = 0;
};

RenderReport drawBand(const RenderScene& scene, const Target& target, const Band& band, const UserClip& clip,
                      const AffineTransform2D& sceneToUser, const RenderCanvasBackgroundPolicy& background,
                      const CairoRenderer::RenderBand& renderBand,
                      const std::function<void(cairo_t*)>& underlay) {
    cairo_surface_t* surface = cairo_image_surface_create_for_data(
        target.data + static_cast<std::ptrdiff_t>(band.top) * target.stride, target.format, target.width,
        band.rows, target.stride);
    cairo_surface_set_device_scale(surface, target.scaleX, target.scaleY);
    cairo_surface_set_device_offset(surface, target.offsetX, target.offsetY - band.top);
    // Never the road Cairo takes for a first paint on a clear surface: the pixels are the layer's.
    cairo_surface_mark_dirty(surface);
    cairo_t* context = cairo_create(surface);
    cairo_set_antialias(context, target.antialias);
    cairo_set_tolerance(context, target.tolerance);
    cairo_set_matrix(context, &target.userToDevice);
    if (!clip.coversSurface) {
        cairo_rectangle(context, clip.minX, clip.minY, clip.maxX - clip.minX, clip.maxY - clip.minY);
        cairo_clip(context);
    }
    if (underlay)
        underlay(context);
    RenderReport report = CairoRenderer::render(scene, context, sceneToUser, background, renderBand);
    cairo_destroy(context);
    cairo_surface_flush(surface);
    cairo_surface_destroy(surface);
    return report;
}

int resolvedThreadCount(int requested) {
    if (requested > 0)
        return requested;
    return Executor::availableCores();
}

} // namespace

RenderReport SceneBands::render(const RenderScene& scene, cairo_t* context,
                                const AffineTransform2D& sceneToUser,
                                const RenderCanvasBackgroundPolicy& background, const Options& options) {
    double clipMinX = 0, clipMinY = 0, clipMaxX = 0, clipMaxY = 0;
    cairo_clip_extents(context, &clipMinX, &clipMinY, &clipMaxX, &clipMaxY);
    const std::optional<Rect> picture =
        scenePicture(UserClip{clipMinX, clipMinY, clipMaxX, clipMaxY}, sceneToUser);
    const auto unbanded = [&](const std::optional<CairoRenderer::RenderBand>& band) {
        if (options.underlay)
            options.underlay(context);
        return band ? CairoRenderer::render(scene, context, sceneToUser, background, *band)
                    : CairoRenderer::render(scene, context, sceneToUser, background);
    };
    if (!picture)
        return unbanded(std::nullopt);
    const CairoRenderer::RenderBand whole{*picture, nullptr};

    const int threads = options.executor != nullptr ? options.executor->threadBudget()
                                                    : resolvedThreadCount(options.threadCount);
    const std::optional<UserClip> clip = scene.elements.size() >= options.minimumElements || options.underlay
                                             ? rectangularClip(context)
                                             : std::nullopt;
    const std::optional<Target> target = clip ? imageTarget(context) : std::nullopt;
    if (!target)
        return unbanded(whole);

    // The clip's rows on the surface, whole pixels covering it.
    const double rowA = surfaceRow(*target, clip->minX, clip->minY);
    const double rowB = surfaceRow(*target, clip->maxX, clip->maxY);
    const double columnSpan = std::fabs(clip->maxX - clip->minX) * target->scaleX;
    const int top =
        static_cast<int>(std::clamp(std::floor(std::min(rowA, rowB)), 0.0, double(target->height)));
    const int bottom =
        static_cast<int>(std::clamp(std::ceil(std::max(rowA, rowB)), 0.0, double(target->height)));
    const int rows = bottom - top;
    UserClip bandClip = *clip;
    {
        double left = clip->minX, right = clip->maxX, y = clip->minY;
        cairo_matrix_transform_point(&target->userToDevice, &left, &y);
        cairo_matrix_transform_point(&target->userToDevice, &right, &y);
        left = left * target->scaleX + target->offsetX;
        right = right * target->scaleX + target->offsetX;
        bandClip.coversSurface = top == 0 && bottom == target->height && std::min(left, right) <= 0 &&
                                 std::max(left, right) >= target->width;
    }
    // The split depends on the frame alone, never on the thread count, so that every thread count paints
    // the same pixels (Cairo's antialiasing of a shape cut by a band edge can differ by one step).
    const int bandCount = std::min(options.maximumBands, rows / std::max(1, options.minimumBandRows));
    const bool axisAligned = target->userToDevice.xy == 0 && target->userToDevice.yx == 0;
    if (!axisAligned || bandCount < 2 || !(double(rows) * columnSpan >= double(options.minimumPixels)))
        return unbanded(whole);

    std::vector<Band> bands;
    for (int index = 0; index < bandCount; ++index) {
        const int first = top + static_cast<int>(static_cast<long>(rows) * index / bandCount);
        const int last = top + static_cast<int>(static_cast<long>(rows) * (index + 1) / bandCount);
        bands.push_back({first, last - first});
    }
    // Each element is counted by the band holding the top of its bounds (the nearest band when outside).
    std::vector<std::vector<bool>> reported(bands.size(), std::vector<bool>(scene.elements.size(), false));
    for (std::size_t index = 0; index < scene.elements.size(); ++index) {
        std::size_t owner = 0;
        if (const std::optional<Rect>& bounds = scene.elements[index].visualBounds) {
            double x = bounds->minX().value(), y = bounds->minY().value();
            cairo_matrix_t matrix = cairoMatrix(sceneToUser);
            cairo_matrix_transform_point(&matrix, &x, &y);
            const double row = surfaceRow(*target, x, y);
            while (owner + 1 < bands.size() && row >= bands[owner + 1].top)
                ++owner;
        }
        reported[owner][index] = true;
    }

    std::vector<RenderReport> reports(bands.size());
    const std::function<void(std::size_t)> drawOne = [&](std::size_t index) {
        reports[index] = drawBand(scene, *target, bands[index], bandClip, sceneToUser, background,
                                  CairoRenderer::RenderBand{*picture, &reported[index]}, options.underlay);
    };
    if (options.executor != nullptr) {
        options.executor->run(bands.size(), drawOne);
    } else {
        std::atomic<std::size_t> next{0};
        const auto work = [&] {
            for (std::size_t index = next++; index < bands.size(); index = next++)
                drawOne(index);
        };
        std::vector<std::jthread> workers;
        const int helpers = std::min<int>(threads, static_cast<int>(bands.size())) - 1;
        for (int helper = 0; helper < helpers; ++helper) {
            try {
                workers.emplace_back(work);
            } catch (const std::system_error&) {
                break; // the threads already started and this one share the rest
            }
        }
        work();
    }
    cairo_surface_mark_dirty(target->surface);

    RenderReport report;
    std::vector<RenderReport::Issue> issues;
    for (const RenderReport& band : reports) {
        report.drawnElements += band.drawnElements;
        report.skippedElements += band.skippedElements;
        issues.insert(issues.end(), band.issues.begin(), band.issues.end());
    }
    orderIssuesAsDrawn(issues, scene);
    report.issues = std::move(issues);
    return report;
}

} // namespace vantiro
