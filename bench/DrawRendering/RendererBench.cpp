// The renderer against raw Cairo drawing the same paths, a cache preparation after one element changed
// against a cold one, and the worst pattern fills the limits allow. Targets: the renderer's own cost over
// raw Cairo at most 1.2x; a warm preparation at most 5% of a cold one. Ratios are medians of rounds timed
// in turn, since absolute times drift on these machines.
#include "DrawModel/Values/FixedProviders.hpp"
#include "DrawPersistence/Document/ExcalidrawCodec.hpp"
#include "DrawRendering/Build/ElementRenderBuilder.hpp"
#include "DrawRendering/Cache/RenderSceneCache.hpp"
#include "DrawRendering/Fonts/RenderingResourceBundle.hpp"
#include "DrawRendering/Graphics/GraphicsContext.hpp"
#include "DrawRendering/Graphics/ImageSurface.hpp"
#include "DrawRendering/Queries/RenderBounds.hpp"
#include "DrawRendering/Renderer/CairoRenderer.hpp"
#include "DrawRendering/Renderer/TextLayoutDrawing.hpp"
#include "Platform/Log/LogSink.hpp"
#include "Platform/Log/StandardErrorSink.hpp"

#include "tests/Common/SyntheticDocument.hpp"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <numbers>
#include <string>
#include <type_traits>
#include <vector>

namespace vantiro {
namespace {

// Times CairoRenderer and RenderSceneCache on a 1920 by 1080 image surface. Synthetic documents
// are decoded into snapshots; the drawing benchmarks turn one into a RenderScene and draw it
// through the renderer or through a hand-written Cairo walk of the same primitives, while the
// preparation benchmarks hand the snapshots straight to the cache. The pattern benchmarks skip the
// document and build a one-element scene, most with a spacing found by bisecting against
// CairoRenderer::hatchLines. Setup stays outside the timed loops, and ratios are taken from the
// calling thread's CPU time. The namespace-scope constants must be initialised before any
// benchmark runs, as they prepare the environment and the log.
const bool rendererBenchBundleFromSource = [] {
    // The final 0 tells setenv not to overwrite, so a bundle location already in the environment
    // wins over the compiled-in source path.
    setenv(std::string(RenderingResourceBundle::environmentVariable).c_str(), VANTIRO_RENDERING_BUNDLE_SOURCE,
           0);
    return true;
}();

const Log::ScopedSink rendererBenchQuiet(std::make_shared<Log::StandardErrorSink>(std::nullopt));

// The surface size in pixels. The fit of the mixed scene, the canvas and the frames of the pattern
// fills all derive from these two, so they change together.
constexpr int rendererBenchWidth = 1920;
constexpr int rendererBenchHeight = 1080;

// Decodes afresh on each call and returns the snapshot by value, so callers do this before their
// timed loop.
SceneSnapshot rendererBenchSnapshot(SyntheticDocument::Style style) {
    auto loaded = ExcalidrawCodec().decode(SyntheticDocument::text(SyntheticDocument::Options::of(style)),
                                           FixedProviders::deterministic());
    if (!loaded) {
        // There is no benchmark state here to mark as skipped, and no caller could go on without a
        // snapshot, so a failed load ends the whole process.
        std::fprintf(stderr, "the synthetic document did not load\n");
        std::abort();
    }
    return loaded->scene.snapshot();
}

// 10,000 rectangles with every fill style, arrows and text, fitted to the surface.
struct RendererBenchScene {
    // Kept in the coordinates of the document; only the transform beside it brings it to surface
    // pixels.
    RenderScene scene;
    AffineTransform2D transform;
};

const RendererBenchScene& rendererBenchMixed() {
    // Built on the first call and then shared unchanged by the benchmarks that draw it, so the
    // decoding and building are paid once, ahead of a timed loop.
    static const RendererBenchScene mixed = [] {
        RendererBenchScene result;
        result.scene = ElementRenderBuilder::buildScene(
            rendererBenchSnapshot(SyntheticDocument::Style::shapesAndText).elements);
        // The bounds are dereferenced unchecked, which relies on the synthetic scene having
        // content.
        const Rect bounds = *RenderBounds::contentBounds(result.scene);
        // The smaller of the two ratios, so that both dimensions fit without distortion. Bounds of
        // 3840 by 1080 give 0.5 and 1, and 0.5 is used.
        const double scale = std::min(rendererBenchWidth / bounds.width().value(),
                                      rendererBenchHeight / bounds.height().value());
        // The translation is scaled too, because it applies after the scaling. With a scale of 0.5
        // and a smallest x of 100 it is -50, which puts x = 100 at 0. The content ends up against
        // the top left corner, not centred.
        result.transform = *AffineTransform2D::make(scale, 0, 0, scale, -bounds.minX().value() * scale,
                                                    -bounds.minY().value() * scale);
        return result;
    }();
    return mixed;
}

// CPU seconds of the calling thread alone: waiting is left out, and so is work done on other
// threads. Only the difference of two readings means anything.
double rendererBenchSeconds() {
    timespec now{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Sorts its own copy, so the caller's rounds keep their order. The list must not be empty. Nine
// rounds give the fifth smallest value; an even count would give the upper of the two middle ones.
double rendererBenchMedian(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void rendererBenchSetMatrix(cairo_t* context, const AffineTransform2D& t) {
    cairo_matrix_t matrix;
    // Cairo takes the x column first, so a point maps to x' = m11 * x + m21 * y + tx and y' = m12
    // * x + m22 * y + ty.
    cairo_matrix_init(&matrix, t.m11.value(), t.m12.value(), t.m21.value(), t.m22.value(), t.tx.value(),
                      t.ty.value());
    // Multiplies onto the current matrix instead of replacing it, which is how an element's
    // transform nests inside that of the scene. Callers undo it with cairo_save and cairo_restore.
    cairo_transform(context, &matrix);
}

// Appends to whatever path the context already holds, so the caller must start from an empty one.
// Cairo's fill, stroke and clip each empty it again.
void rendererBenchAddPath(cairo_t* context, const GeometryPath& path) {
    // The end of the last step, tracked here because a quadratic curve needs its starting point to
    // be converted.
    double x = 0, y = 0;
    for (const PathCommand& command : path.commands)
        command.visit([&](const auto& step) {
            using Step = std::decay_t<decltype(step)>;
            if constexpr (std::is_same_v<Step, PathCommand::Move>) {
                x = step.point.x.value(), y = step.point.y.value();
                cairo_move_to(context, x, y);
            } else if constexpr (std::is_same_v<Step, PathCommand::Line>) {
                x = step.point.x.value(), y = step.point.y.value();
                cairo_line_to(context, x, y);
            } else if constexpr (std::is_same_v<Step, PathCommand::QuadraticCurve>) {
                // Cairo has only cubic curves. The same curve results when each cubic control
                // point lies two thirds of the way from an end to the quadratic control: for x
                // values 0, 3 and 6 the cubic controls are at 2 and 4.
                const double cx = step.control.x.value(), cy = step.control.y.value();
                const double ex = step.end.x.value(), ey = step.end.y.value();
                cairo_curve_to(context, x + 2.0 / 3.0 * (cx - x), y + 2.0 / 3.0 * (cy - y),
                               ex + 2.0 / 3.0 * (cx - ex), ey + 2.0 / 3.0 * (cy - ey), ex, ey);
                x = ex, y = ey;
            } else if constexpr (std::is_same_v<Step, PathCommand::CubicCurve>) {
                x = step.end.x.value(), y = step.end.y.value();
                cairo_curve_to(context, step.control1.x.value(), step.control1.y.value(),
                               step.control2.x.value(), step.control2.y.value(), x, y);
            } else {
                cairo_close_path(context);
            }
        });
}

// A hatch line, or for a zig-zag the same points the renderer draws along it.
// Like the renderer, only the stretch of each line that crosses the region is drawn.
template <class Lines>
void rendererBenchPatternLine(cairo_t* context, const CairoRenderer::HatchLine& line, const Lines& lines,
                              const Rect& region) {
    // From here on a point of the line is given by its distance t from the start, with (c, s) as
    // the unit direction and 0 to length as the range.
    const double dx = line.endX - line.startX, dy = line.endY - line.startY;
    const double length = std::hypot(dx, dy);
    const double c = dx / length, s = dy / length;
    double t0 = 0, t1 = length;
    // The region is grown by this much on each side, so that a line cut short here ends outside
    // the clipped shape and its end does not show.
    const double margin = 8;
    const double start[2] = {line.startX, line.startY}, direction[2] = {c, s};
    const double low[2] = {region.minX().value() - margin, region.minY().value() - margin};
    const double high[2] = {region.maxX().value() + margin, region.maxY().value() + margin};
    // Each axis narrows the range of t to the part between the region's two edges. A line running
    // right from x = -100 across a region from 0 to 200 gets 92 and 308 on the x axis.
    for (int axis = 0; axis < 2; ++axis) {
        // A line parallel to this axis's edges would divide by nearly zero. It is not tested on
        // this axis at all; if it lies outside there, the caller's clip hides it.
        if (std::abs(direction[axis]) < 1e-12)
            continue;
        const double a = (low[axis] - start[axis]) / direction[axis],
                     b = (high[axis] - start[axis]) / direction[axis];
        // The smaller of a and b is the entry, whichever way the line runs: with a negative
        // direction the high edge is met first.
        t0 = std::max(t0, std::min(a, b));
        t1 = std::min(t1, std::max(a, b));
    }
    // The ranges of the two axes do not overlap, so the line misses the grown region and adds
    // nothing to the path.
    if (t0 > t1)
        return;
    if constexpr (std::is_same_v<Lines, RenderFillPattern::Zigzag>) {
        // The distance between neighbouring points is half the spacing. Taking at least 1 for the
        // spacing keeps it at 0.5 or more, so the loop below always advances.
        const double h = std::max(lines.spacing, 1.0) / 2;
        bool first = true;
        // Points are counted from the line's start, not from the cut, so cutting does not shift
        // the zig-zag. With a spacing of 8 and t0 = 92, h is 4 and k starts at 23. Rounding down
        // may put the first point up to h before t0.
        for (auto k = static_cast<std::int64_t>(std::floor(t0 / h)); static_cast<double>(k) * h <= t1; ++k) {
            const double t = static_cast<double>(k) * h, sign = k % 2 == 0 ? 1 : -1;
            // Even points are moved by the amplitude along the normal (-s, c) and odd ones the
            // opposite way. For a horizontal line with amplitude 4, y alternates between 4 above
            // and 4 below the line's own value.
            const double x = line.startX + t * c - sign * lines.amplitude * s;
            const double y = line.startY + t * s + sign * lines.amplitude * c;
            if (first)
                cairo_move_to(context, x, y);
            else
                cairo_line_to(context, x, y);
            first = false;
        }
    } else {
        cairo_move_to(context, line.startX + t0 * c, line.startY + t0 * s);
        cairo_line_to(context, line.startX + t1 * c, line.startY + t1 * s);
    }
}

// The same drawing with Cairo alone: no validation, no layers, no culling; pattern fills as clipped lines.
void rendererBenchRaw(const RenderScene& scene, cairo_t* context, const AffineTransform2D& transform) {
    // Paired with the restore at the end, so the context comes back with its matrix and settings
    // unchanged and the same canvas can serve the next round.
    cairo_save(context);
    rendererBenchSetMatrix(context, transform);
    // Elements, and the primitives within each, are drawn in list order, since later ones cover
    // earlier ones. For a path the fill goes before the stroke. Primitives that are neither paths
    // nor text are passed over.
    for (const RenderElement& element : scene.elements) {
        cairo_save(context);
        rendererBenchSetMatrix(context, element.transform.localToWorldTransform);
        for (const RenderPrimitive& primitive : element.primitives) {
            if (const RenderPathPrimitive* path = primitive.asPath()) {
                if (path->fill) {
                    // Null when the paint is not a plain colour; such a fill is drawn in opaque
                    // white.
                    const RenderColor* color = path->fill->paint.asColor();
                    const RenderColor white{1, 1, 1, 1};
                    const RenderColor& c = color != nullptr ? *color : white;
                    cairo_set_source_rgba(context, c.red, c.green, c.blue, c.alpha);
                    rendererBenchAddPath(context, path->path);
                    if (path->fill->pattern.isSolid()) {
                        cairo_fill(context);
                    } else {
                        cairo_save(context);
                        double x0, y0, x1, y1;
                        // The extents must be read before cairo_clip, which consumes the path.
                        // They are in the element's own coordinates, the space in which the hatch
                        // lines are computed.
                        cairo_path_extents(context, &x0, &y0, &x1, &y1);
                        cairo_clip(context);
                        path->fill->pattern.visit([&](const auto& lines) {
                            if constexpr (!std::is_same_v<std::decay_t<decltype(lines)>,
                                                          RenderFillPattern::Solid>) {
                                // A return inside this visitor leaves only the visitor: the fill
                                // stays blank, but the restore below still runs and the stroke is
                                // still drawn.
                                const auto region = Rect::make(x0, y0, x1 - x0, y1 - y0);
                                if (!region)
                                    return;
                                using Lines = std::decay_t<decltype(lines)>;
                                auto hatch = CairoRenderer::hatchLines(4096, *region, lines.spacing,
                                                                       lines.angleRadians);
                                if (!hatch)
                                    return;
                                if constexpr (std::is_same_v<Lines, RenderFillPattern::CrossHatch>) {
                                    // Both directions share one limit. If the first takes 2500
                                    // lines, the second may have 1596. When the second is refused
                                    // nothing has been stroked yet, so the first direction is not
                                    // drawn either.
                                    const auto crossing = CairoRenderer::hatchLines(
                                        4096 - static_cast<std::int64_t>(hatch->size()), *region,
                                        lines.spacing, lines.angleRadians + std::numbers::pi / 2);
                                    if (!crossing)
                                        return;
                                    hatch->insert(hatch->end(), crossing->begin(), crossing->end());
                                }
                                // Stroked a few lines at a time, as Cairo rasterises thousands at once
                                // slowly.
                                cairo_set_line_width(context, path->fill->patternLineWidth);
                                for (std::size_t i = 0; i < hatch->size(); ++i) {
                                    rendererBenchPatternLine(context, (*hatch)[i], lines, *region);
                                    if ((i + 1) % 32 == 0)
                                        cairo_stroke(context);
                                }
                                cairo_stroke(context);
                            }
                        });
                        // Removes the clip, which would otherwise cut off the outer half of the
                        // stroke. The current path is not part of what Cairo saves and restores,
                        // so it is cleared separately.
                        cairo_restore(context);
                        cairo_new_path(context);
                    }
                }
                if (path->stroke) {
                    const RenderStroke& stroke = *path->stroke;
                    // The path is added again because filling or clipping has consumed it.
                    rendererBenchAddPath(context, path->path);
                    cairo_set_source_rgba(context, stroke.color.red, stroke.color.green, stroke.color.blue,
                                          stroke.color.alpha);
                    cairo_set_line_width(context, stroke.width);
                    cairo_set_line_join(context, CAIRO_LINE_JOIN_ROUND);
                    cairo_set_line_cap(context, stroke.cap == StrokeCap::round ? CAIRO_LINE_CAP_ROUND
                                                                               : CAIRO_LINE_CAP_BUTT);
                    // The dash must be set in both cases: it stays in the context, so a solid
                    // stroke would otherwise inherit the dashes of an earlier primitive of the
                    // same element.
                    if (stroke.dash)
                        cairo_set_dash(context, stroke.dash->segments.data(),
                                       static_cast<int>(stroke.dash->segments.size()), 0);
                    else
                        cairo_set_dash(context, nullptr, 0, 0);
                    cairo_stroke(context);
                }
            } else if (const RenderTextPrimitive* text = primitive.asText()) {
                // Text goes through the project's own TextLayoutDrawing, so this side is
                // hand-written Cairo for the paths only.
                TextLayoutDrawing::draw(*text->layout, context, text->color);
            }
        }
        cairo_restore(context);
    }
    cairo_restore(context);
}

struct RendererBenchCanvas {
    // Must stay declared before the context, which is made from it: members are initialised in
    // this order and destroyed in reverse.
    Graphics::ImageSurface surface = *Graphics::ImageSurface::make(rendererBenchWidth, rendererBenchHeight);
    Graphics::GraphicsContext context = *Graphics::GraphicsContext::make(surface);
};

void BM_RenderMixedScene(benchmark::State& state) {
    const RendererBenchScene& mixed = rendererBenchMixed();
    RendererBenchCanvas canvas;
    RenderReport report;
    for (auto _ : state) {
        // Repaints in white so that each iteration starts from the same pixels. This is inside the
        // measured loop, so its cost is part of the reported time.
        canvas.context.paint(1, 1, 1, 1);
        report = CairoRenderer::render(mixed.scene, canvas.context.raw(), mixed.transform,
                                       RenderCanvasBackgroundPolicy::opaque(RenderColor{1, 1, 1, 1}));
    }
    // Taken from the last iteration. They show whether the time belongs to a full drawing or to
    // one in which elements were left out or problems were reported.
    state.counters["drawn"] = static_cast<double>(report.drawnElements);
    state.counters["issues"] = static_cast<double>(report.issues.size());
}
BENCHMARK(BM_RenderMixedScene)->Unit(benchmark::kMillisecond);

void BM_RenderMixedSceneOverRawCairo(benchmark::State& state) {
    const RendererBenchScene& mixed = rendererBenchMixed();
    RendererBenchCanvas canvas;
    double ours = 0, raw = 0;
    for (auto _ : state) {
        std::vector<double> oursRounds, rawRounds;
        // The nine rounds sit inside a single iteration, which is why the benchmark is registered
        // with one: another iteration would only replace the medians of the one before.
        for (int round = 0; round < 9; ++round) {
            canvas.context.paint(1, 1, 1, 1);
            double start = rendererBenchSeconds();
            rendererBenchRaw(mixed.scene, canvas.context.raw(), mixed.transform);
            // Finishes any drawing still pending on the surface, so that it is charged to the side
            // that asked for it. The white repaints fall outside both timed spans.
            cairo_surface_flush(canvas.surface.raw());
            rawRounds.push_back(rendererBenchSeconds() - start);
            canvas.context.paint(1, 1, 1, 1);
            start = rendererBenchSeconds();
            benchmark::DoNotOptimize(
                CairoRenderer::render(mixed.scene, canvas.context.raw(), mixed.transform,
                                      RenderCanvasBackgroundPolicy::opaque(RenderColor{1, 1, 1, 1})));
            cairo_surface_flush(canvas.surface.raw());
            oursRounds.push_back(rendererBenchSeconds() - start);
        }
        ours = rendererBenchMedian(oursRounds);
        raw = rendererBenchMedian(rawRounds);
    }
    state.counters["oursMs"] = ours * 1e3;
    state.counters["rawCairoMs"] = raw * 1e3;
    state.counters["oursOverRaw"] = ours / raw;
}
BENCHMARK(BM_RenderMixedSceneOverRawCairo)->Unit(benchmark::kMillisecond)->Iterations(1);

// One element's nonce changes between two otherwise equal snapshots of 10,000 elements (a quarter each
// of rectangles, text, arrows and ink); the warm cache rebuilds that one element.
void BM_RenderPreparationWarmOverCold(benchmark::State& state) {
    const SceneSnapshot first = rendererBenchSnapshot(SyntheticDocument::Style::quarters);
    SceneSnapshot second = first;
    {
        std::vector<Element> elements = first.elements.toVector();
        // The element in the middle of the list is the one that changes, index 5000 of 10,000.
        // Everything but its nonce stays equal.
        ElementCommon common = elements[elements.size() / 2].common();
        common.versionNonce += 1;
        elements[elements.size() / 2] = elements[elements.size() / 2].withCommon(common);
        second.elements = ElementList(std::move(elements));
    }
    double cold = 0, warm = 0;
    RenderPreparationStatistics warmStatistics;
    for (auto _ : state) {
        std::vector<double> colds, warms;
        // Lives across the rounds and is filled from the first snapshot before timing starts, so
        // that no warm round pays for an empty cache.
        RenderSceneCache warmCache;
        (void)warmCache.prepare(first, std::nullopt);
        for (int round = 0; round < 7; ++round) {
            // Both on the calling thread, so that the two compare the work each frame does.
            RenderSceneCache coldCache(RenderBuildParallelism::serial());
            // The cold cache is new in each round and is destroyed only at the round's end, so
            // neither timed span includes tearing it down.
            double start = rendererBenchSeconds();
            benchmark::DoNotOptimize(coldCache.prepare(first, std::nullopt));
            colds.push_back(rendererBenchSeconds() - start);
            start = rendererBenchSeconds();
            // Even rounds take the second snapshot and odd ones the first, so each call differs
            // from the one before by exactly one element. Passing the same snapshot twice would
            // measure a preparation with no change at all.
            RenderScenePreparation prepared =
                warmCache.prepare(round % 2 == 0 ? second : first, std::nullopt);
            warms.push_back(rendererBenchSeconds() - start);
            warmStatistics = prepared.statistics;
            benchmark::DoNotOptimize(prepared);
        }
        cold = rendererBenchMedian(colds);
        warm = rendererBenchMedian(warms);
    }
    state.counters["coldMs"] = cold * 1e3;
    state.counters["warmMs"] = warm * 1e3;
    state.counters["warmOverCold"] = warm / cold;
    // The misses of the last warm round, to be read beside the ratio: a number well above the one
    // changed element means the warm side was rebuilding more than intended.
    state.counters["warmMisses"] = static_cast<double>(warmStatistics.misses);
}
BENCHMARK(BM_RenderPreparationWarmOverCold)->Unit(benchmark::kMillisecond)->Iterations(1);

// One element covering the whole surface, its pattern at the spacing that needs every line the limit
// allows (4096 hatch lines; for zig-zag, 4096 base lines of at most 8192 points each).
void rendererBenchWorstPattern(benchmark::State& state, RenderFillPattern pattern,
                               double width = rendererBenchWidth) {
    RendererBenchCanvas canvas;
    // A width below that of the surface leaves the rest as plain background. The spacing must have
    // been searched over a region of this same size, or the number of lines will not match the
    // limit.
    const Rect frame = *Rect::make(0, 0, width, rendererBenchHeight);
    GeometryPath path;
    path.commands = {PathCommand::move(Point{}), PathCommand::line(*Point::make(width, 0)),
                     PathCommand::line(*Point::make(width, rendererBenchHeight)),
                     PathCommand::line(*Point::make(0, rendererBenchHeight)), PathCommand::close()};
    RenderScene scene;
    // The element has no stroke, so the pattern is the only thing drawn on it. Both its own
    // transform and the scene's leave the size alone, so a spacing of 1 is one pixel.
    scene.elements.push_back(RenderElement{
        *ElementID::fromRawValue("worst"),
        1,
        0,
        *ElementTransform::make(frame, Angle::zero()),
        {RenderPathPrimitive{path, std::nullopt,
                             RenderFill{RenderPaint::color(RenderColor{0, 0, 1, 1}), pattern, 1},
                             FillRule::nonZero, RenderPathInteraction::untraced()}},
        frame,
        {}});
    RenderReport report;
    for (auto _ : state) {
        canvas.context.paint(1, 1, 1, 1);
        report = CairoRenderer::render(scene, canvas.context.raw(), AffineTransform2D::identity(),
                                       RenderCanvasBackgroundPolicy::opaque(RenderColor{1, 1, 1, 1}));
    }
    // Tells whether the renderer reported a problem with the pattern, in which case the time may
    // not be that of a full fill.
    state.counters["issues"] = static_cast<double>(report.issues.size());
}

// The smallest spacing whose lines over the region, in one or both directions, stay within the limit.
double rendererBenchTightestSpacing(const Rect& region, double angle, std::int64_t limit,
                                    bool crossed = false) {
    // For crossed lines the second direction gets only what the first left of the limit, the same
    // split as in the raw drawing.
    const auto fits = [&](double spacing) {
        const auto first = CairoRenderer::hatchLines(limit, region, spacing, angle);
        if (!first || !crossed)
            return first.has_value();
        return CairoRenderer::hatchLines(limit - static_cast<std::int64_t>(first->size()), region, spacing,
                                         angle + std::numbers::pi / 2)
            .has_value();
    };
    // The search assumes, without checking, that a spacing of 1000 fits and one of 0.000001 does
    // not, and that a wider spacing never needs more lines.
    double fitting = 1e3, refused = 1e-6;
    // Halves the gap each time, first trying about 500. Well before 200 steps the two ends are
    // neighbouring doubles and further steps change nothing, so no tolerance is needed.
    for (int step = 0; step < 200; ++step) {
        const double middle = (fitting + refused) / 2;
        (fits(middle) ? fitting : refused) = middle;
    }
    // This end has passed the test, or is the starting 1000, whereas the other end would be just
    // over the limit and be refused.
    return fitting;
}

void BM_WorstHachure(benchmark::State& state) {
    const Rect surface = *Rect::make(0, 0, rendererBenchWidth, rendererBenchHeight);
    // The angle of -0.7 is given to both the search and the pattern and must be the same in both,
    // because the number of lines needed to cover the surface depends on it.
    rendererBenchWorstPattern(
        state, RenderFillPattern::hachure(
                   rendererBenchTightestSpacing(surface, -0.7, CairoRenderer::patternLineLimit), -0.7));
}
BENCHMARK(BM_WorstHachure)->Unit(benchmark::kMillisecond);

void BM_WorstCrossHatch(benchmark::State& state) {
    const Rect surface = *Rect::make(0, 0, rendererBenchWidth, rendererBenchHeight);
    // The last argument of the search makes both directions count against the one limit, so the
    // spacing found is no tighter than the one for plain hachure.
    rendererBenchWorstPattern(
        state, RenderFillPattern::crossHatch(
                   rendererBenchTightestSpacing(surface, -0.7, CairoRenderer::patternLineLimit, true), -0.7));
}
BENCHMARK(BM_WorstCrossHatch)->Unit(benchmark::kMillisecond);

// A screen-filling zig-zag as the default style makes it for a stroke width of 2: spacing 8, amplitude 4.
void BM_ScreenZigzag(benchmark::State& state) {
    // The spacing is fixed here, not searched for, so this case stays the same if the renderer's
    // line limit changes.
    rendererBenchWorstPattern(state, RenderFillPattern::zigzag(8, -0.7, 4));
}
BENCHMARK(BM_ScreenZigzag)->Unit(benchmark::kMillisecond);

// The limits let a zig-zag fill reach 4096 lines of 8192 points; Cairo strokes such lines (points half a
// unit apart, crossing each other) at about a tenth of a second each, so the whole would take minutes.
// Timed here over a sixteenth of the lines: 256 lines of 3400 visible points in a 1700-unit-wide element.
void BM_WorstZigzagSixteenth(benchmark::State& state) {
    // The width of 1700 appears again as the last argument below; the two must agree, since one
    // sizes the search and the other the element.
    const Rect region = *Rect::make(0, 0, 1700, rendererBenchHeight);
    // At angle 0 the lines run straight across the element, so each has the full 1700 units of
    // width to fill with points. The limit of 4096 divided by 16 gives the 256 lines.
    rendererBenchWorstPattern(
        state,
        RenderFillPattern::zigzag(
            rendererBenchTightestSpacing(region, 0, CairoRenderer::patternLineLimit / 16), 0, 2),
        1700);
}
BENCHMARK(BM_WorstZigzagSixteenth)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
} // namespace vantiro

namespace vantiro {
namespace {

// A warm preparation alone, one element changed each time.
void BM_RenderPreparationWarm(benchmark::State& state) {
    // The snapshots, the cache and its first filling are all set up before the loop, so only the
    // later preparations are timed.
    const SceneSnapshot first = rendererBenchSnapshot(SyntheticDocument::Style::quarters);
    SceneSnapshot second = first;
    std::vector<Element> elements = first.elements.toVector();
    ElementCommon common = elements[elements.size() / 2].common();
    common.versionNonce += 1;
    elements[elements.size() / 2] = elements[elements.size() / 2].withCommon(common);
    second.elements = ElementList(std::move(elements));
    RenderSceneCache cache;
    (void)cache.prepare(first, std::nullopt);
    bool flip = false;
    for (auto _ : state) {
        // The cache was filled from the first snapshot, so the loop begins with the second and
        // then alternates. Each call therefore finds one element different from the call before.
        benchmark::DoNotOptimize(cache.prepare(flip ? first : second, std::nullopt));
        flip = !flip;
    }
}
BENCHMARK(BM_RenderPreparationWarm)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace vantiro
