// The draft layer's picture of a drag's moving elements: drawn once into an image of the layer's own size
// (so that it holds the very pixels a draw onto the layer would) and copied onto the layer at the drag's
// offset while the elements only move together, so that a move of a thousand elements costs one image
// copy per frame instead of drawing them all again. It stands for a preview only while the preview lay
// wholly in the view when drawn and has moved less than a margin since; another zoom, device scale or
// canvas colour, or any element changing in more than its place, draws it again. The copy lands on whole
// device pixels: a fractional offset is rounded to the nearest pixel, so the preview may stand less than
// half a device pixel from where a redraw would put it (the committed frame is drawn normally). Main
// thread only.
#pragma once

#include "DrawEditor/Canvas/SceneBands.hpp"
#include "DrawEditor/Painters/DraftScenePainter.hpp"
#include "DrawEditor/Viewport/ViewportTransform.hpp"
#include "DrawGeometry/Rect.hpp"
#include "DrawModel/Scene/SceneSnapshot.hpp"
#include "DrawRendering/Graphics/ImageSurface.hpp"
#include "DrawRendering/Scene/RenderColor.hpp"
#include "DrawRendering/Scene/RenderScene.hpp"
#include "Platform/Concurrency/Executor.hpp"

#include <cairo.h>

#include <optional>
#include <vector>

namespace vantiro {

// Which square tiles of an image hold any paint, so that a copy skips the transparent ones.
struct LayerImageTiles {
    static constexpr int size = 64;
    int columns = 0;
    int rows = 0;
    std::vector<unsigned char> occupied;

    // Scans the image's pixels, in rows of tiles on the executor when there is one.
    static LayerImageTiles scan(const Graphics::ImageSurface& image, Executor* executor);
    bool isOccupied(int column, int row) const {
        return occupied[static_cast<std::size_t>(row) * static_cast<std::size_t>(columns) +
                        static_cast<std::size_t>(column)] != 0;
    }
};

class MovingLayerImage {
public:
    // How far the image may move, in view points on each axis, before it is drawn again.
    static constexpr double margin = 256;

    // A whole number of device pixels.
    struct Offset {
        long x = 0;
        long y = 0;

        bool operator==(const Offset&) const = default;
    };

    // Where the image shows `sources` (in drawing order) under `transform` at `deviceScale`: every source
    // is the image's own, in the same order, moved by one scene offset and nothing else, within the
    // margin, and the image holds the whole preview. None when the image must be drawn again.
    std::optional<Offset> offsetFor(const std::vector<DraftSceneSource>& sources,
                                    const ViewportTransform& transform, double deviceScale,
                                    const RenderColor& background) const;

    // Whether a preview painting `content` (in view points; none: anywhere) lies wholly in `view`, so that a
    // picture of it can stand for it at another offset.
    static bool fitsWhole(const Rect& view, const std::optional<Rect>& content);
    // Draws `scene`, built from `sources`, into a new image of the view; `content` is the scene's painted
    // area in view points (none: anywhere). Whether it could: an image that cannot be made leaves the
    // caller to draw the scene itself.
    bool draw(const RenderScene& scene, std::vector<DraftSceneSource> sources, const SceneSnapshot& snapshot,
              const ViewportTransform& transform, double deviceScale, const std::optional<Rect>& content,
              const SceneBands::Options& banding);
    // Copies the image onto `context` (in view points at the image's device scale) at `offset`, in bands of
    // rows on the executor when there is one.
    void composite(cairo_t* context, Offset offset, Executor* executor = nullptr) const;
    // The view points the image covers at `offset`; none when it shows nothing.
    std::optional<Rect> paintedArea(Offset offset) const;

    // Copies `image`, whose pixel (0, 0) belongs on the view's device pixel (x, y), pixel for pixel over
    // what the target holds; an ARGB32 image target under a clip of one rectangle on whole pixels is
    // copied in bands of rows on the executor.
    // With `tiles`, only the tiles that hold paint are copied.
    static void copy(cairo_t* context, const Graphics::ImageSurface& image, long x, long y,
                     Executor* executor = nullptr, const LayerImageTiles* tiles = nullptr);
    // A transparent image of the device pixels that cover `area` (view points) at `deviceScale`, whose user
    // space is the view's; none when it would be empty or too large. `x` and `y` receive its first pixel.
    static std::optional<Graphics::ImageSurface> viewImage(const Rect& area, double deviceScale, long& x,
                                                           long& y);

    // Ends the drawing into an image of `viewImage`: its pixels are then addressed as they stand, for `copy`,
    // and its painted tiles are found.
    static LayerImageTiles settle(Graphics::ImageSurface& image, Executor* executor);

    bool isDrawn() const { return drawn_.has_value(); }
    int drawCount() const { return drawCount_; }
    void clear() { drawn_.reset(); }

private:
    struct Drawn {
        std::vector<DraftSceneSource> sources;
        AffineTransform2D sceneToView;
        double deviceScale = 1;
        RenderColor background;
        // The device pixels the image covers, in the view's device space at offset zero.
        long x = 0, y = 0;
        int width = 0, height = 0;
        std::optional<Graphics::ImageSurface> image;
        LayerImageTiles tiles;
        // The preview's whole painted area lies in the picture.
        bool complete = false;
        // Where the preview paints in view points at offset zero; none: anywhere in the picture.
        std::optional<Rect> content;
    };

    std::optional<Drawn> drawn_;
    int drawCount_ = 0;
};

} // namespace vantiro
