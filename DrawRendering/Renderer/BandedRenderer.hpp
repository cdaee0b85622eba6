// Draws a render scene as a picture cut into horizontal bands, several bands at a time on an executor: the
// editor's static layer and the PNG export draw large pictures this way, each with its own policy for
// where a band's pixels live. A band too wide for one surface is drawn as tiles side by side. Each
// element is counted by one tile only, the one holding the top left corner of its visual bounds, so the
// bands' reports add up to the report of one unbanded draw.
#pragma once

#include "DrawGeometry/AffineTransform2D.hpp"
#include "DrawGeometry/Rect.hpp"
#include "DrawRendering/Renderer/RenderCanvasBackgroundPolicy.hpp"
#include "DrawRendering/Renderer/RenderReport.hpp"
#include "DrawRendering/Scene/RenderScene.hpp"
#include "Platform/Concurrency/Executor.hpp"

#include <cairo.h>

#include <cstddef>
#include <cstdint>
#include <expected>
#include <functional>
#include <utility>
#include <vector>

namespace vantiro {

class BandedRenderer {
public:
    // Rows or columns [start, start + length) of the picture's device pixels.
    struct Span {
        std::int64_t start = 0;
        std::int64_t length = 0;

        bool operator==(const Span&) const = default;
    };

    // The bands top to bottom, and the tiles of every band left to right (one for bands drawn whole).
    struct Cut {
        std::vector<Span> bands;
        std::vector<Span> columns;
    };

    // The device pixel a scene point falls on, in the coordinates of the cut.
    using SceneToDevice = std::function<std::pair<double, double>(double x, double y)>;

    struct Policy {
        // Where the bands are drawn; without one, one after the other on the caller.
        Executor* executor = nullptr;
        // How many bands may be drawn ahead of the first band not yet taken; 0 for all of them.
        std::size_t window = 0;
        // Draws one band on an executor thread, each of its tiles through drawTile; false when it failed.
        std::function<bool(std::size_t band)> drawBand;
        // Takes a drawn band's pixels, in band order and one band at a time, on whichever thread drew the
        // band that made it ready, while later bands draw. False stops the drawing there; bands not yet
        // taken are dropped.
        std::function<bool(std::size_t band)> takeBand;
    };

    // `picture` is the whole picture in scene coordinates, over which pattern fills are laid in every tile.
    BandedRenderer(const RenderScene& scene, const RenderCanvasBackgroundPolicy& background,
                   const Rect& picture, Cut cut, const SceneToDevice& sceneToDevice);

    const Cut& cut() const { return cut_; }
    // Per element of the scene: the tile that counts it, band × columns + column.
    const std::vector<std::uint32_t>& owners() const { return owners_; }

    // From a band's drawBand: draws its tile `column` into `context`, through `sceneToUser`, and adds what
    // the tile counts to the band's report.
    void drawTile(std::size_t band, std::size_t column, cairo_t* context,
                  const AffineTransform2D& sceneToUser);
    // As above, drawing only `part`: elements of the scene, in the scene's order, with their entries of
    // `owners()` in `partOwners`; it must hold every element the tile shows or counts.
    void drawTile(std::size_t band, std::size_t column, cairo_t* context,
                  const AffineTransform2D& sceneToUser, const RenderScene& part,
                  const std::vector<std::uint32_t>& partOwners);

    // Draws every band, at most a window ahead of the bands taken, taking them in order while later ones
    // draw. The bands' reports added up with the issues in drawing order, or the first band, in order,
    // whose drawing or taking failed.
    std::expected<RenderReport, std::size_t> render(const Policy& policy);

private:
    const RenderScene& scene_;
    const RenderCanvasBackgroundPolicy& background_;
    Rect picture_;
    Cut cut_;
    std::vector<std::uint32_t> owners_;
    std::vector<RenderReport> reports_;
};

} // namespace vantiro
