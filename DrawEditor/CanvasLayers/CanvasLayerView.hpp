// The three stacked layers of the canvas, headless: each follows one generation counter of the canvas
// projection, is marked for display only when that counter moved, and turns a draw pass into one paint of
// its whole content into a Cairo context in view points. The static layer draws the background, the dot
// grid and the committed elements through its own render cache; the draft layer the gesture preview; the
// interaction layer the selection and pointer overlays. The widgets that host them come with the canvas
// view, which calls `draw` from their paint events. Main thread only.
#pragma once

#include "DrawEditor/Canvas/CanvasProjection.hpp"
#include "DrawEditor/Canvas/SceneBands.hpp"
#include "DrawEditor/Painters/DraftScenePainter.hpp"
#include "DrawGeometry/Rect.hpp"
#include "DrawRendering/Cache/RenderSceneCache.hpp"
#include "DrawRendering/Scene/RenderScene.hpp"
#include "Platform/Concurrency/Executor.hpp"

#include <cairo.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <span>

namespace vantiro {

// Where a layer's next draw puts paint, in view points: not known, nothing, or inside `bounds`.
struct LayerPaintedArea {
    bool isKnown = false;
    std::optional<Rect> bounds; // absent for a known area: the layer paints nothing

    static LayerPaintedArea unknown() { return {}; }
    static LayerPaintedArea within(std::optional<Rect> bounds) { return {true, bounds}; }
};

// Whole device pixels by which a layer's kept image moves to show the next frame.
struct LayerPixelShift {
    std::int64_t dx = 0;
    std::int64_t dy = 0;

    bool operator==(const LayerPixelShift&) const = default;
};

class CanvasLayerView {
public:
    CanvasLayerView() = default;
    CanvasLayerView(const CanvasLayerView&) = delete;
    CanvasLayerView& operator=(const CanvasLayerView&) = delete;
    virtual ~CanvasLayerView() = default;

    // Held weakly: a layer that outlives its projection draws nothing.
    void setProjection(std::weak_ptr<CanvasProjection> projection) { projection_ = std::move(projection); }
    const std::weak_ptr<CanvasProjection>& projection() const { return projection_; }
    std::uint64_t lastConsumedGeneration() const { return lastConsumedGeneration_; }
    void setLastConsumedGeneration(std::uint64_t generation) { lastConsumedGeneration_ = generation; }
    int drawCount() const { return drawCount_; }
    int needsDisplayRequests() const { return needsDisplayRequests_; }
    bool needsDisplay() const { return needsDisplay_; }
    // The canvas's threads, given by its owner and shared by all its layers (and the static layer's render
    // cache); absent: the layer draws on the calling thread alone.
    void setExecutor(Executor* executor) { executor_ = executor; }
    Executor* executor() const { return executor_; }

    // The redraw decision after a projection change: when the followed generation differs from the last
    // consumed one, consume it, count a request and mark the layer for display. Whether it did: the
    // canvas then asks its host to repaint the layer.
    bool requestDisplayIfNeeded();
    // One draw pass over the layer's `bounds` in view points; draws nothing once the projection is gone.
    // `parts`, for a layer that keeps pixels: the view rectangles to draw around the pixels the context
    // keeps from the last draw, moved by `keptPixelShift`; empty: the whole layer.
    void draw(cairo_t* context, const Rect& bounds, std::span<const Rect> parts = {});

    // Where the next draw would paint at `deviceScale` device pixels per view point: a rectangle holding
    // every pixel it touches, antialiasing aside. Unknown once the projection is gone.
    LayerPaintedArea paintedArea(double deviceScale);
    // Whether the next draw would paint nothing at all; false once the projection is gone.
    bool paintsNothing() const;

    // Whether every draw covers every pixel of the layer (the background), so that nothing need be cleared.
    virtual bool fillsEveryPixel() const { return false; }
    // How the pixels of the last draw move to show the next frame at `deviceScale` when only the view moved,
    // by whole device pixels; none when they cannot be kept (anything else changed, or nothing is known).
    virtual std::optional<LayerPixelShift> keptPixelShift(double /*deviceScale*/) const {
        return std::nullopt;
    }
    // Whether this kind of layer has nothing to show in the projection.
    virtual bool paintsNothing(const CanvasProjection&) const { return false; }

    // The generation this kind of layer follows.
    virtual std::uint64_t consumedGeneration(const CanvasProjection&) const { return 0; }
    // Paints the whole layer. `bounds` is the layer's rectangle, `transform` the frame's.
    virtual void paint(cairo_t*, const Rect& /*bounds*/, const ViewportTransform&, const CanvasProjection&) {}
    // Unknown unless the kind of layer can tell.
    virtual LayerPaintedArea paintedArea(const CanvasProjection&, double /*deviceScale*/) { return {}; }
    // Paints the given parts around kept pixels; a layer that keeps none paints the whole layer.
    virtual void paintParts(cairo_t* context, const Rect& bounds, std::span<const Rect> /*parts*/,
                            const ViewportTransform& transform, const CanvasProjection& projection) {
        paint(context, bounds, transform, projection);
    }

private:
    std::weak_ptr<CanvasProjection> projection_;
    Executor* executor_ = nullptr;
    std::uint64_t lastConsumedGeneration_ = 0;
    int drawCount_ = 0;
    int needsDisplayRequests_ = 0;
    bool needsDisplay_ = false;
};

// The committed drawing with its background and dot grid. It remembers what its last draw showed, so that
// under a pan of whole device pixels at the same zoom the canvas moves the kept pixels and the layer draws
// only what the move uncovered; anything else that changes (the scene, the grid, the suppressed elements
// or label overrides, the zoom, the size or device ratio, a cache reset) draws it whole. The frame is cut
// into columns fixed to the drawing (`columnWidth` device pixels), so that what is drawn again around kept
// pixels is cut where the kept pixels were.
class StaticSceneView final : public CanvasLayerView {
public:
    static constexpr int columnWidth = 256;

    StaticSceneView() { banding.columnWidth = columnWidth; }

    std::uint64_t consumedGeneration(const CanvasProjection& projection) const override {
        return projection.staticGeneration();
    }
    bool fillsEveryPixel() const override { return true; }
    std::optional<LayerPixelShift> keptPixelShift(double deviceScale) const override;
    void paint(cairo_t* context, const Rect& bounds, const ViewportTransform& transform,
               const CanvasProjection& projection) override;
    void paintParts(cairo_t* context, const Rect& bounds, std::span<const Rect> parts,
                    const ViewportTransform& transform, const CanvasProjection& projection) override;

    const RenderSceneCache& sceneCache() const { return sceneCache_; }
    std::uint64_t lastConsumedResetGeneration() const { return lastConsumedResetGeneration_; }
    // How many draws kept the pixels of the one before and drew only parts.
    int partialDrawCount() const { return partialDrawCount_; }
    // How the elements are cut into bands and columns; the bands are drawn on the canvas's executor.
    SceneBands::Options banding;

private:
    // What the last draw showed.
    struct Painted {
        SceneSnapshot snapshot;
        // Nothing suppressed and no label override.
        bool showsCommittedScene = false;
        bool isGridVisible = false;
        std::uint64_t cacheResetGeneration = 0;
        ViewportTransform transform;
        Rect bounds;
        double deviceScaleX = 1, deviceScaleY = 1;
    };

    void paintFrame(cairo_t* context, const Rect& bounds, std::span<const Rect> parts,
                    const ViewportTransform& transform, const CanvasProjection& projection);

    RenderSceneCache sceneCache_;
    std::uint64_t lastConsumedResetGeneration_ = 0;
    std::optional<Painted> painted_;
    int partialDrawCount_ = 0;
};

// The live gesture preview. A large preview is drawn in bands on the canvas's executor, as the static
// layer draws the committed elements.
class DraftSceneView final : public CanvasLayerView {
public:
    std::uint64_t consumedGeneration(const CanvasProjection& projection) const override {
        return projection.draftGeneration();
    }
    // No preview, or one without elements.
    bool paintsNothing(const CanvasProjection& projection) const override;
    void paint(cairo_t* context, const Rect& bounds, const ViewportTransform& transform,
               const CanvasProjection& projection) override;
    // The preview's visual bounds in view, grown by its widest stroke; unknown when an element has none.
    LayerPaintedArea paintedArea(const CanvasProjection& projection, double deviceScale) override;

    // How the elements are cut into bands; the bands are drawn on the canvas's executor.
    SceneBands::Options banding;

private:
    // The preview's render scene, built once per draft generation for both measuring and drawing.
    const RenderScene* scene(const CanvasProjection& projection);

    std::optional<RenderScene> scene_;
    // What the last scene was built from: a drag's next preview reuses what only moved.
    DraftSceneMemo memo_;
    std::uint64_t sceneGeneration_ = 0;
};

// The selection and pointer overlays, in order: the focused group's frame, the binding stub, the
// selection outlines and traces, the handles, the binding hint, the marquee.
class InteractionView final : public CanvasLayerView {
public:
    std::uint64_t consumedGeneration(const CanvasProjection& projection) const override {
        return projection.interactionGeneration();
    }
    // No selection, focused group, marquee or binding overlay.
    bool paintsNothing(const CanvasProjection& projection) const override;
    void paint(cairo_t* context, const Rect& bounds, const ViewportTransform& transform,
               const CanvasProjection& projection) override;
    // Measured by recording the overlays and asking Cairo for the extents of their ink; kept until the
    // interaction generation, the transform or the scale moves.
    LayerPaintedArea paintedArea(const CanvasProjection& projection, double deviceScale) override;

private:
    LayerPaintedArea measure(const CanvasProjection& projection, double deviceScale);

    struct Measured {
        std::uint64_t generation = 0;
        ViewportTransform transform;
        double deviceScale = 0;
        LayerPaintedArea area;
    };
    std::optional<Measured> measured_;
};

} // namespace vantiro
