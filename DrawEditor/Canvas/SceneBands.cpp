#include "DrawEditor/Canvas/SceneBands.hpp"

#include "DrawRendering/Graphics/BorrowedPixelsContext.hpp"
#include "DrawRendering/Graphics/CairoHandles.hpp"
#include "DrawRendering/Renderer/BandedRenderer.hpp"
#include "DrawRendering/Renderer/CairoRenderer.hpp"

#include <algorithm>
#include <cmath>
#include <expected>
#include <functional>
#include <optional>
#include <utility>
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
    const Graphics::RectangleListHandle list(cairo_copy_clip_rectangle_list(context));
    if (list->status != CAIRO_STATUS_SUCCESS || list->num_rectangles != 1)
        return std::nullopt;
    const cairo_rectangle_t& r = list->rectangles[0];
    return UserClip{r.x, r.y, r.x + r.width, r.y + r.height};
}

// A user point's pixel on the surface.
std::pair<double, double> surfacePixel(const Target& target, double x, double y) {
    cairo_matrix_transform_point(&target.userToDevice, &x, &y);
    return {x * target.scaleX + target.offsetX, y * target.scaleY + target.offsetY};
}

// The surface's rows under the clip, cut into bands, and its columns, cut at the lattice when there is one.
struct Layout {
    int top = 0;
    int rows = 0;
    int bandCount = 0;
    std::vector<BandedRenderer::Span> columns;
    UserClip clip;
    // The clip's box in surface pixels.
    double left = 0, right = 0, clipTop = 0, clipBottom = 0;
};

// The columns [left, right) cut at every lattice line strictly inside them.
std::vector<BandedRenderer::Span> latticeColumns(int left, int right, const SceneBands::Options& options) {
    std::vector<BandedRenderer::Span> columns;
    if (options.columnWidth <= 0) {
        columns.push_back({left, right - left});
        return columns;
    }
    const std::int64_t width = options.columnWidth;
    // The first lattice line after `left`.
    const std::int64_t offset = ((std::int64_t(left) - options.columnOrigin) % width + width) % width;
    std::int64_t start = left;
    for (std::int64_t line = std::int64_t(left) - offset + width; line < right; line += width) {
        columns.push_back({start, line - start});
        start = line;
    }
    columns.push_back({start, std::int64_t(right) - start});
    return columns;
}

// Nothing when the frame is drawn unbanded: a turned transform, too few rows or too few pixels (a frame
// cut into columns only needs rows).
std::optional<Layout> bandLayout(const Target& target, const UserClip& clip,
                                 const SceneBands::Options& options) {
    // The clip's rows and columns on the surface, whole pixels covering it.
    const auto [xA, rowA] = surfacePixel(target, clip.minX, clip.minY);
    const auto [xB, rowB] = surfacePixel(target, clip.maxX, clip.maxY);
    const double columnSpan = std::fabs(clip.maxX - clip.minX) * target.scaleX;
    Layout layout;
    layout.left = std::min(xA, xB);
    layout.right = std::max(xA, xB);
    layout.clipTop = std::min(rowA, rowB);
    layout.clipBottom = std::max(rowA, rowB);
    layout.top = static_cast<int>(std::clamp(std::floor(layout.clipTop), 0.0, double(target.height)));
    const int bottom = static_cast<int>(std::clamp(std::ceil(layout.clipBottom), 0.0, double(target.height)));
    layout.rows = bottom - layout.top;
    layout.clip = clip;
    layout.clip.coversSurface =
        layout.top == 0 && bottom == target.height && layout.left <= 0 && layout.right >= target.width;
    // The split depends on the frame alone, never on the threads, so that every executor paints the same
    // pixels (Cairo's antialiasing of a shape cut by a band edge can differ by one step).
    layout.bandCount = std::min(options.maximumBands, layout.rows / std::max(1, options.minimumBandRows));
    const bool axisAligned = target.userToDevice.xy == 0 && target.userToDevice.yx == 0;
    if (!axisAligned)
        return std::nullopt;
    if (options.columnWidth > 0) {
        const int left = static_cast<int>(std::clamp(std::floor(layout.left), 0.0, double(target.width)));
        const int right = static_cast<int>(std::clamp(std::ceil(layout.right), 0.0, double(target.width)));
        if (layout.rows <= 0 || right <= left)
            return std::nullopt;
        layout.bandCount = std::max(1, layout.bandCount);
        layout.columns = latticeColumns(left, right, options);
        return layout;
    }
    if (layout.bandCount < 2 || !(double(layout.rows) * columnSpan >= double(options.minimumPixels)))
        return std::nullopt;
    layout.columns = latticeColumns(0, target.width, options);
    return layout;
}

BandedRenderer::Cut bandCut(const Layout& layout) {
    BandedRenderer::Cut cut;
    cut.columns = layout.columns;
    for (int index = 0; index < layout.bandCount; ++index) {
        const long first = layout.top + static_cast<long>(layout.rows) * index / layout.bandCount;
        const long last = layout.top + static_cast<long>(layout.rows) * (index + 1) / layout.bandCount;
        cut.bands.push_back({first, last - first});
    }
    return cut;
}

// Per column of a frame cut into columns, the elements it draws or counts, so that each tile looks at the
// elements near its own column only.
struct ColumnScenes {
    std::vector<RenderScene> scenes;
    std::vector<std::vector<std::uint32_t>> owners;
};

ColumnScenes columnScenes(const RenderScene& scene, const BandedRenderer& renderer,
                          const BandedRenderer::SceneToDevice& sceneToDevice) {
    const std::vector<BandedRenderer::Span>& columns = renderer.cut().columns;
    ColumnScenes result;
    result.scenes.resize(columns.size());
    result.owners.resize(columns.size());
    for (std::size_t index = 0; index < scene.elements.size(); ++index) {
        const RenderElement& element = scene.elements[index];
        const std::uint32_t owner = renderer.owners()[index];
        const std::size_t ownerColumn = owner % columns.size();
        // Elements without bounds are never culled: every column draws them.
        double left = -HUGE_VAL, right = HUGE_VAL;
        if (const std::optional<Rect>& bounds = element.visualBounds) {
            left = HUGE_VAL;
            right = -HUGE_VAL;
            for (const Point corner : bounds->corners()) {
                const double x = sceneToDevice(corner.x.value(), corner.y.value()).first;
                left = std::min(left, x);
                right = std::max(right, x);
            }
            // A pixel of room on each side: the renderer decides for itself what shows.
            left -= 1;
            right += 1;
        }
        for (std::size_t column = 0; column < columns.size(); ++column) {
            const double start = double(columns[column].start);
            const double end = start + double(columns[column].length);
            if (column == ownerColumn || !(right < start || left > end)) {
                result.scenes[column].elements.push_back(element);
                result.owners[column].push_back(owner);
            }
        }
    }
    return result;
}

// Draws one band through a surface of its own over each of its tiles' pixels. Without columns a band is one
// tile over the surface's whole rows.
void drawBand(BandedRenderer& renderer, std::size_t index, const Target& target, const Layout& layout,
              bool hasColumns, const AffineTransform2D& sceneToUser,
              const std::function<void(cairo_t*)>& underlay, const ColumnScenes* scenes) {
    const BandedRenderer::Span band = renderer.cut().bands[index];
    for (std::size_t column = 0; column < renderer.cut().columns.size(); ++column) {
        const BandedRenderer::Span tile = renderer.cut().columns[column];
        const Graphics::BorrowedPixelsContext context(
            {target.data + band.start * target.stride + tile.start * 4, static_cast<int>(tile.length),
             static_cast<int>(band.length), target.stride, target.format},
            {target.scaleX, target.scaleY, target.offsetX - double(tile.start),
             target.offsetY - double(band.start)});
        cairo_set_antialias(context.get(), target.antialias);
        cairo_set_tolerance(context.get(), target.tolerance);
        cairo_set_matrix(context.get(), &target.userToDevice);
        // A tile the clip covers is drawn unclipped, so that it is cut at its own edges alone.
        const bool covered = hasColumns ? layout.left <= double(tile.start) &&
                                              layout.right >= double(tile.start + tile.length) &&
                                              layout.clipTop <= double(band.start) &&
                                              layout.clipBottom >= double(band.start + band.length)
                                        : layout.clip.coversSurface;
        if (!covered) {
            const UserClip& clip = layout.clip;
            cairo_rectangle(context.get(), clip.minX, clip.minY, clip.maxX - clip.minX,
                            clip.maxY - clip.minY);
            cairo_clip(context.get());
        }
        if (underlay)
            underlay(context.get());
        if (scenes != nullptr)
            renderer.drawTile(index, column, context.get(), sceneToUser, scenes->scenes[column],
                              scenes->owners[column]);
        else
            renderer.drawTile(index, column, context.get(), sceneToUser);
    }
}

} // namespace

RenderReport SceneBands::render(const RenderScene& scene, cairo_t* context,
                                const AffineTransform2D& sceneToUser,
                                const RenderCanvasBackgroundPolicy& background, const Options& options) {
    double clipMinX = 0, clipMinY = 0, clipMaxX = 0, clipMaxY = 0;
    cairo_clip_extents(context, &clipMinX, &clipMinY, &clipMaxX, &clipMaxY);
    const UserClip pictureBox =
        options.picture ? UserClip{options.picture->minX().value(), options.picture->minY().value(),
                                   options.picture->maxX().value(), options.picture->maxY().value()}
                        : UserClip{clipMinX, clipMinY, clipMaxX, clipMaxY};
    const std::optional<Rect> picture = scenePicture(pictureBox, sceneToUser);
    const auto unbanded = [&](const std::optional<CairoRenderer::RenderBand>& band) {
        if (options.underlay)
            options.underlay(context);
        return band ? CairoRenderer::render(scene, context, sceneToUser, background, *band)
                    : CairoRenderer::render(scene, context, sceneToUser, background);
    };
    if (!picture)
        return unbanded(std::nullopt);
    const CairoRenderer::RenderBand whole{*picture};

    const bool hasColumns = options.columnWidth > 0;
    const std::optional<UserClip> clip =
        scene.elements.size() >= options.minimumElements || options.underlay || hasColumns
            ? rectangularClip(context)
            : std::nullopt;
    const std::optional<Target> target = clip ? imageTarget(context) : std::nullopt;
    const std::optional<Layout> layout = target ? bandLayout(*target, *clip, options) : std::nullopt;
    if (!layout)
        return unbanded(whole);

    const cairo_matrix_t sceneMatrix = cairoMatrix(sceneToUser);
    const BandedRenderer::SceneToDevice sceneToDevice = [&](double x, double y) {
        cairo_matrix_transform_point(&sceneMatrix, &x, &y);
        return surfacePixel(*target, x, y);
    };
    // Each element is counted by the band holding the top of its bounds (the nearest band when outside).
    BandedRenderer renderer(scene, background, *picture, bandCut(*layout), sceneToDevice);
    const std::optional<ColumnScenes> scenes =
        hasColumns && renderer.cut().columns.size() > 1
            ? std::optional<ColumnScenes>(columnScenes(scene, renderer, sceneToDevice))
            : std::nullopt;
    const BandedRenderer::Policy policy{
        .executor = options.executor,
        .window = 0,
        .drawBand =
            [&](std::size_t index) {
                drawBand(renderer, index, *target, *layout, hasColumns, sceneToUser, options.underlay,
                         scenes ? &*scenes : nullptr);
                return true;
            },
        .takeBand = nullptr,
    };
    const std::expected<RenderReport, std::size_t> report = renderer.render(policy);
    cairo_surface_mark_dirty(target->surface);
    return report.value_or(RenderReport());
}

} // namespace vantiro
