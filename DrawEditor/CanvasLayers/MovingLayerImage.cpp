#include "DrawEditor/CanvasLayers/MovingLayerImage.hpp"

#include "DrawEditor/Canvas/CanvasBackground.hpp"
#include "DrawRendering/Build/ElementRenderBuilder.hpp"
#include "DrawRendering/Graphics/GraphicsContext.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <utility>

namespace vantiro {

namespace {

// Elements moved together differ in their offsets only by rounding; this much of a device pixel is still
// one offset.
constexpr double sameOffsetTolerance = 1e-3;

// Larger pictures are drawn directly: the image would cost more memory than the copy saves.
constexpr double largestImagePixels = 16.0 * 1024 * 1024;

bool sameLinearPart(const AffineTransform2D& a, const AffineTransform2D& b) {
    return a.m11 == b.m11 && a.m12 == b.m12 && a.m21 == b.m21 && a.m22 == b.m22;
}

} // namespace

std::optional<MovingLayerImage::Offset>
MovingLayerImage::offsetFor(const std::vector<DraftSceneSource>& sources, const ViewportTransform& transform,
                            double deviceScale, const RenderColor& background) const {
    if (!drawn_ || !drawn_->complete || drawn_->deviceScale != deviceScale ||
        !(drawn_->background == background) || drawn_->sources.size() != sources.size())
        return std::nullopt;
    const AffineTransform2D sceneToView = transform.sceneToViewAffineTransform();
    const AffineTransform2D& before = drawn_->sceneToView;
    if (!sameLinearPart(sceneToView, before))
        return std::nullopt;
    const double m11 = sceneToView.m11.value(), m12 = sceneToView.m12.value();
    const double m21 = sceneToView.m21.value(), m22 = sceneToView.m22.value();
    const double panX = sceneToView.tx.value() - before.tx.value();
    const double panY = sceneToView.ty.value() - before.ty.value();
    double offsetX = 0, offsetY = 0;
    for (std::size_t index = 0; index < sources.size(); ++index) {
        const DraftSceneSource& was = drawn_->sources[index];
        const DraftSceneSource& now = sources[index];
        if (!ElementRenderBuilder::onlyMoved(was.element, was.label, now.element, now.label))
            return std::nullopt;
        const Rect& from = was.element.common().geometry.frame;
        const Rect& to = now.element.common().geometry.frame;
        const double dx = to.minX().value() - from.minX().value();
        const double dy = to.minY().value() - from.minY().value();
        const double x = (m11 * dx + m21 * dy + panX) * deviceScale;
        const double y = (m12 * dx + m22 * dy + panY) * deviceScale;
        if (index == 0) {
            offsetX = x;
            offsetY = y;
        } else if (!(std::abs(x - offsetX) <= sameOffsetTolerance &&
                     std::abs(y - offsetY) <= sameOffsetTolerance)) {
            return std::nullopt;
        }
    }
    // Within the margin, the image holds every pixel of the elements the view can show.
    const double reach = margin * deviceScale;
    if (!(std::abs(offsetX) <= reach && std::abs(offsetY) <= reach))
        return std::nullopt;
    return Offset{std::lround(offsetX), std::lround(offsetY)};
}

bool MovingLayerImage::fitsWhole(const Rect& view, const std::optional<Rect>& content) {
    return content && content->minX().value() >= view.minX().value() &&
           content->minY().value() >= view.minY().value() && content->maxX().value() <= view.maxX().value() &&
           content->maxY().value() <= view.maxY().value();
}

bool MovingLayerImage::draw(const RenderScene& scene, std::vector<DraftSceneSource> sources,
                            const SceneSnapshot& snapshot, const ViewportTransform& transform,
                            double deviceScale, const std::optional<Rect>& content,
                            const SceneBands::Options& banding) {
    drawn_.reset();
    if (!std::isfinite(deviceScale) || !(deviceScale > 0))
        return false;
    const Rect& view = transform.metrics().logicalBounds();
    // The picture has the layer's own geometry, so that it holds the very pixels a draw onto the layer
    // would (the renderer lays pattern fills over the clip). It can stand for the preview at another offset
    // only when it holds all of it.
    const double minX = view.minX().value(), minY = view.minY().value();
    const double maxX = view.maxX().value(), maxY = view.maxY().value();
    const bool complete = fitsWhole(view, content);
    Drawn drawn{std::move(sources),
                transform.sceneToViewAffineTransform(),
                deviceScale,
                CanvasBackground::color(snapshot),
                0,
                0,
                0,
                0,
                std::nullopt,
                {},
                complete,
                content};
    if (maxX > minX && maxY > minY) {
        const std::optional<Rect> area = Rect::make(minX, minY, maxX - minX, maxY - minY);
        std::optional<Graphics::ImageSurface> image =
            area ? viewImage(*area, deviceScale, drawn.x, drawn.y) : std::nullopt;
        if (!image)
            return false;
        drawn.width = image->width();
        drawn.height = image->height();
        {
            std::expected<Graphics::GraphicsContext, Graphics::GraphicsError> context =
                Graphics::GraphicsContext::make(*image);
            if (!context)
                return false;
            // Drawn whole: the bands lay pattern fills over the clip, which here is the picture and not the
            // view.
            (void)banding;
            DraftScenePainter::paint(scene, snapshot, transform, context->raw());
        }
        drawn.tiles = settle(*image, banding.executor);
        drawn.image = std::move(*image);
    }
    drawn_ = std::move(drawn);
    ++drawCount_;
    return true;
}

void MovingLayerImage::composite(cairo_t* context, Offset offset, Executor* executor) const {
    if (drawn_ && drawn_->image)
        copy(context, *drawn_->image, drawn_->x + offset.x, drawn_->y + offset.y, executor, &drawn_->tiles);
}

namespace {

// Premultiplied source over destination with Cairo's own rounding (pixman's): each destination channel
// times the source's remaining alpha, divided by 255 rounded, plus the source channel, saturated.
inline std::uint32_t over(std::uint32_t source, std::uint32_t destination) {
    const std::uint32_t alpha = source >> 24;
    if (alpha == 255 || destination == 0)
        return source;
    if (source == 0)
        return destination;
    const std::uint32_t remaining = 255 - alpha;
    std::uint32_t result = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        std::uint32_t product = ((destination >> shift) & 0xff) * remaining + 0x80;
        product = (product + (product >> 8)) >> 8;
        const std::uint32_t channel = std::min<std::uint32_t>(255, product + ((source >> shift) & 0xff));
        result |= channel << shift;
    }
    return result;
}

// The copy's pixels on an image target as whole device pixels (x, y, width, height): the image's rectangle
// within the clip and the surface. None when the target is no ARGB32 image or the clip is not one
// rectangle on whole pixels: the copy then goes through Cairo on the calling thread alone.
std::optional<std::array<long, 4>> bandedCopyArea(cairo_t* context, cairo_surface_t* target, long x, long y,
                                                  int width, int height) {
    if (cairo_surface_get_type(target) != CAIRO_SURFACE_TYPE_IMAGE ||
        cairo_image_surface_get_format(target) != CAIRO_FORMAT_ARGB32)
        return std::nullopt;
    cairo_rectangle_list_t* list = cairo_copy_clip_rectangle_list(context);
    const bool single = list->status == CAIRO_STATUS_SUCCESS && list->num_rectangles == 1;
    double left = 0, top = 0, right = 0, bottom = 0;
    if (single) {
        const cairo_rectangle_t& r = list->rectangles[0];
        left = r.x;
        top = r.y;
        right = r.x + r.width;
        bottom = r.y + r.height;
    }
    cairo_rectangle_list_destroy(list);
    if (!single)
        return std::nullopt;
    // The clip in the surface's pixels: through the context's matrix, then the surface's scale and offset.
    cairo_matrix_t matrix;
    cairo_get_matrix(context, &matrix);
    if (matrix.xy != 0 || matrix.yx != 0)
        return std::nullopt;
    cairo_matrix_transform_point(&matrix, &left, &top);
    cairo_matrix_transform_point(&matrix, &right, &bottom);
    double scaleX = 1, scaleY = 1, offsetX = 0, offsetY = 0;
    cairo_surface_get_device_scale(target, &scaleX, &scaleY);
    cairo_surface_get_device_offset(target, &offsetX, &offsetY);
    left = left * scaleX + offsetX;
    right = right * scaleX + offsetX;
    top = top * scaleY + offsetY;
    bottom = bottom * scaleY + offsetY;
    if (left > right)
        std::swap(left, right);
    if (top > bottom)
        std::swap(top, bottom);
    const auto whole = [](double value) {
        return std::isfinite(value) && std::abs(value - std::round(value)) < 1e-6;
    };
    if (!whole(left) || !whole(top) || !whole(right) || !whole(bottom))
        return std::nullopt;
    const long minX = std::max({static_cast<long>(std::lround(left)), x, 0L});
    const long minY = std::max({static_cast<long>(std::lround(top)), y, 0L});
    const long maxX = std::min({static_cast<long>(std::lround(right)), x + width,
                                static_cast<long>(cairo_image_surface_get_width(target))});
    const long maxY = std::min({static_cast<long>(std::lround(bottom)), y + height,
                                static_cast<long>(cairo_image_surface_get_height(target))});
    return std::array<long, 4>{minX, minY, std::max(0L, maxX - minX), std::max(0L, maxY - minY)};
}

} // namespace

namespace {

// Adds to the context's path, in its user space (the target's pixels), the image's painted pixels at (x, y)
// within the rows [top, bottom) and the columns [left, right): runs of painted tiles, or the whole
// rectangle without tiles. `shiftY` is taken from every row (a band's first row).
void appendCopiedArea(cairo_t* context, const LayerImageTiles* tiles, long x, long y, long left, long right,
                      long top, long bottom, long shiftY) {
    if (tiles == nullptr) {
        cairo_rectangle(context, static_cast<double>(left), static_cast<double>(top - shiftY),
                        static_cast<double>(right - left), static_cast<double>(bottom - top));
        return;
    }
    const long size = LayerImageTiles::size;
    const long firstRow = std::max(0L, (top - y) / size),
               lastRow = std::min<long>(tiles->rows, (bottom - y + size - 1) / size);
    const long firstColumn = std::max(0L, (left - x) / size);
    const long lastColumn = std::min<long>(tiles->columns, (right - x + size - 1) / size);
    for (long row = firstRow; row < lastRow; ++row) {
        const long rowTop = std::max(top, y + row * size), rowBottom = std::min(bottom, y + (row + 1) * size);
        if (rowBottom <= rowTop)
            continue;
        for (long column = firstColumn; column < lastColumn;) {
            if (!tiles->isOccupied(static_cast<int>(column), static_cast<int>(row))) {
                ++column;
                continue;
            }
            long runEnd = column + 1;
            while (runEnd < lastColumn && tiles->isOccupied(static_cast<int>(runEnd), static_cast<int>(row)))
                ++runEnd;
            const long runLeft = std::max(left, x + column * size),
                       runRight = std::min(right, x + runEnd * size);
            if (runRight > runLeft)
                cairo_rectangle(context, static_cast<double>(runLeft), static_cast<double>(rowTop - shiftY),
                                static_cast<double>(runRight - runLeft),
                                static_cast<double>(rowBottom - rowTop));
            column = runEnd;
        }
    }
}

} // namespace

void MovingLayerImage::copy(cairo_t* context, const Graphics::ImageSurface& image, long x, long y,
                            Executor* executor, const LayerImageTiles* tiles) {
    Graphics::GraphicsStateGuard guard(context);
    cairo_surface_t* target = cairo_get_target(context);
    double scaleX = 1, scaleY = 1, targetX = 0, targetY = 0;
    cairo_surface_get_device_scale(target, &scaleX, &scaleY);
    cairo_surface_get_device_offset(target, &targetX, &targetY);
    // The view's device pixels stand on the surface at its device offset.
    x += std::lround(targetX);
    y += std::lround(targetY);
    const std::optional<std::array<long, 4>> area =
        bandedCopyArea(context, target, x, y, image.width(), image.height());
    // User space becomes the target's pixels, where the image's pixels fall on whole pixels.
    cairo_identity_matrix(context);
    cairo_scale(context, 1 / scaleX, 1 / scaleY);
    cairo_translate(context, -targetX, -targetY);
    cairo_new_path(context);
    if (!area) {
        cairo_set_source_surface(context, image.raw(), static_cast<double>(x), static_cast<double>(y));
        cairo_pattern_set_filter(cairo_get_source(context), CAIRO_FILTER_NEAREST);
        appendCopiedArea(context, tiles, x, y, x, x + image.width(), y, y + image.height(), 0);
        cairo_fill(context);
        return;
    }
    const auto [left, top, width, height] = *area;
    if (width == 0 || height == 0)
        return;
    // Straight over the pixels, in bands of rows: Cairo's surfaces are not to be shared between threads.
    cairo_surface_flush(target);
    cairo_surface_t* source = image.raw();
    cairo_surface_flush(source);
    unsigned char* data = cairo_image_surface_get_data(target);
    const int stride = cairo_image_surface_get_stride(target);
    const unsigned char* sourceData = cairo_image_surface_get_data(source);
    const int sourceStride = cairo_image_surface_get_stride(source);
    if (data == nullptr || sourceData == nullptr)
        return;
    const long pixels = width * height;
    const std::size_t bands = static_cast<std::size_t>(
        std::clamp<long>(pixels < 256L * 256L ? 1 : Executor::threadsFor(executor) * 2L, 1, height));
    const long size = LayerImageTiles::size;
    Executor::run(executor, bands, [&](std::size_t band) {
        const long first = top + static_cast<long>(band) * height / static_cast<long>(bands);
        const long last = top + (static_cast<long>(band) + 1) * height / static_cast<long>(bands);
        for (long row = first; row < last; ++row) {
            auto* into = reinterpret_cast<std::uint32_t*>(data + row * stride);
            const auto* from = reinterpret_cast<const std::uint32_t*>(sourceData + (row - y) * sourceStride);
            const long tileRow = (row - y) / size;
            for (long column = left; column < left + width;) {
                const long imageColumn = column - x;
                const long tileEnd = std::min(left + width, x + (imageColumn / size + 1) * size);
                if (tiles != nullptr &&
                    !tiles->isOccupied(static_cast<int>(imageColumn / size), static_cast<int>(tileRow))) {
                    column = tileEnd;
                    continue;
                }
                for (; column < tileEnd; ++column)
                    into[column] = over(from[column - x], into[column]);
            }
        }
    });
    cairo_surface_mark_dirty_rectangle(target, static_cast<int>(left), static_cast<int>(top),
                                       static_cast<int>(width), static_cast<int>(height));
}

std::optional<Graphics::ImageSurface> MovingLayerImage::viewImage(const Rect& area, double deviceScale,
                                                                  long& x, long& y) {
    const double left = std::floor(area.minX().value() * deviceScale);
    const double top = std::floor(area.minY().value() * deviceScale);
    const double width = std::ceil(area.maxX().value() * deviceScale) - left;
    const double height = std::ceil(area.maxY().value() * deviceScale) - top;
    if (!std::isfinite(width * height) || !(width > 0 && height > 0) || width * height > largestImagePixels ||
        width > Graphics::ImageSurface::maximumSide || height > Graphics::ImageSurface::maximumSide)
        return std::nullopt;
    std::expected<Graphics::ImageSurface, Graphics::GraphicsError> image =
        Graphics::ImageSurface::make(static_cast<int>(width), static_cast<int>(height));
    if (!image)
        return std::nullopt;
    x = static_cast<long>(left);
    y = static_cast<long>(top);
    // The image's user space is the view's: the same pixels as a draw onto the layer at offset zero.
    cairo_surface_set_device_scale(image->raw(), deviceScale, deviceScale);
    cairo_surface_set_device_offset(image->raw(), -left, -top);
    return std::move(*image);
}

LayerImageTiles LayerImageTiles::scan(const Graphics::ImageSurface& image, Executor* executor) {
    LayerImageTiles tiles;
    const int width = image.width(), height = image.height();
    tiles.columns = (width + size - 1) / size;
    tiles.rows = (height + size - 1) / size;
    tiles.occupied.assign(static_cast<std::size_t>(tiles.columns) * static_cast<std::size_t>(tiles.rows), 0);
    cairo_surface_flush(image.raw());
    const unsigned char* data = cairo_image_surface_get_data(image.raw());
    const int stride = cairo_image_surface_get_stride(image.raw());
    if (data == nullptr)
        return tiles;
    Executor::run(executor, static_cast<std::size_t>(tiles.rows), [&](std::size_t tileRow) {
        const int top = static_cast<int>(tileRow) * size;
        const int bottom = std::min(height, top + size);
        for (int column = 0; column < tiles.columns; ++column) {
            const int left = column * size;
            const int right = std::min(width, left + size);
            bool painted = false;
            for (int row = top; row < bottom && !painted; ++row) {
                const auto* pixels = reinterpret_cast<const std::uint32_t*>(data + row * stride);
                for (int x = left; x < right; ++x)
                    if (pixels[x] != 0) {
                        painted = true;
                        break;
                    }
            }
            tiles.occupied[tileRow * static_cast<std::size_t>(tiles.columns) +
                           static_cast<std::size_t>(column)] = painted ? 1 : 0;
        }
    });
    return tiles;
}

LayerImageTiles MovingLayerImage::settle(Graphics::ImageSurface& image, Executor* executor) {
    cairo_surface_flush(image.raw());
    cairo_surface_set_device_scale(image.raw(), 1, 1);
    cairo_surface_set_device_offset(image.raw(), 0, 0);
    return LayerImageTiles::scan(image, executor);
}

std::optional<Rect> MovingLayerImage::paintedArea(Offset offset) const {
    if (!drawn_ || !drawn_->image)
        return std::nullopt;
    const double scale = drawn_->deviceScale;
    const double dx = static_cast<double>(offset.x) / scale, dy = static_cast<double>(offset.y) / scale;
    const std::optional<Rect> picture =
        Rect::make(static_cast<double>(drawn_->x) / scale + dx, static_cast<double>(drawn_->y) / scale + dy,
                   drawn_->width / scale, drawn_->height / scale);
    if (!drawn_->content || !picture)
        return picture;
    // Only the preview's own pixels change the layer: a small move repaints a small part of the view.
    // One device pixel more on each side covers the antialiasing at the content's edge.
    const std::optional<Rect> moved =
        Rect::make(drawn_->content->minX().value() + dx, drawn_->content->minY().value() + dy,
                   drawn_->content->width().value(), drawn_->content->height().value());
    const std::optional<Scalar> pixel = Scalar::make(1 / scale);
    const std::optional<Rect> grown = moved && pixel ? moved->expanded(*pixel) : std::nullopt;
    if (!grown)
        return picture;
    const std::optional<Rect> within = grown->intersection(*picture);
    return within;
}

} // namespace vantiro
