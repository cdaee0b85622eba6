/*
 * Fills a path with parallel lines or zigzags by making the path the clip and stroking lines
 * across it. The entry point picks a routine by pattern type; that routine checks the numbers,
 * clips, finds the region to cover, generates full lines at multiples of the spacing, and strokes
 * just the stretch of each that comes near the region. Limits on lines and points are tested
 * before the first stroke, so a refused pattern leaves no partial drawing. Clip, operator and
 * source are changed between a save and a restore, which each early return after the save must
 * also reach.
 */
#include "DrawRendering/Renderer/CairoPatternFill.hpp"

#include "DrawRendering/Renderer/CairoRenderer.hpp"

#include <cmath>
#include <numbers>
#include <type_traits>
#include <utility>

namespace vantiro {

namespace CairoRenderer {

// Cuts the path's box to the clip's box. A path box from (0, 0) to (100, 50) and a clip from (20,
// 10) to (60, 200) give (20, 10) to (60, 50). A clip box that is not finite is ignored and the
// whole path box is used; a path without width or height has no inside and gives no region.
std::optional<Rect> patternRegion(double pathMinX, double pathMinY, double pathMaxX, double pathMaxY,
                                  double clipMinX, double clipMinY, double clipMaxX, double clipMaxY) {
    const auto finite = [](double a, double b, double c, double d) {
        return std::isfinite(a) && std::isfinite(b) && std::isfinite(c) && std::isfinite(d);
    };
    if (!finite(pathMinX, pathMinY, pathMaxX, pathMaxY) || !(pathMaxX > pathMinX && pathMaxY > pathMinY))
        return std::nullopt;
    double minX = pathMinX, minY = pathMinY, maxX = pathMaxX, maxY = pathMaxY;
    if (finite(clipMinX, clipMinY, clipMaxX, clipMaxY)) {
        minX = std::max(minX, clipMinX);
        minY = std::max(minY, clipMinY);
        maxX = std::min(maxX, clipMaxX);
        maxY = std::min(maxY, clipMaxY);
    }
    // Boxes that do not meet leave a maximum below its minimum here, and boxes that merely touch
    // leave it equal.
    if (!(maxX > minX && maxY > minY))
        return std::nullopt;
    const std::optional<Rect> region = Rect::make(minX, minY, maxX - minX, maxY - minY);
    if (!region || region->isEmpty())
        return std::nullopt;
    return region;
}

// An unusable spacing or an empty rectangle gives an empty list, while absence means that more
// than `maximumCount` lines would be needed; callers report only the latter as excessive.
std::optional<std::vector<HatchLine>> hatchLines(std::int64_t maximumCount, const Rect& rect, double spacing,
                                                 double angleRadians) {
    std::vector<HatchLine> lines;
    if (!std::isfinite(spacing) || !(spacing > 0) || !(rect.width().value() > 0) ||
        !(rect.height().value() > 0))
        return lines;
    const double s = std::sin(angleRadians), c = std::cos(angleRadians);
    // Signed distance of a point from the line through the origin in direction (c, s). At angle 0
    // it is simply y, so the lines are horizontal and stacked by y.
    const auto offset = [s, c](double x, double y) { return c * y - s * x; };
    const double minX = rect.minX().value(), minY = rect.minY().value();
    const double maxX = rect.maxX().value(), maxY = rect.maxY().value();
    const double corners[4] = {offset(minX, minY), offset(maxX, minY), offset(maxX, maxY),
                               offset(minX, maxY)};
    // The offset is linear in x and y, so its extremes over the rectangle are found at the
    // corners.
    const double lo = std::min({corners[0], corners[1], corners[2], corners[3]});
    const double hi = std::max({corners[0], corners[1], corners[2], corners[3]});

    // Compared before anything is generated, so that a tiny spacing is refused at once; a count that is
    // not a number (a non-finite angle) is refused too.
    const double count = std::ceil((hi - lo) / spacing) + 1;
    // Offsets from 0 to 50 with a spacing of 10 give ceil(5) + 1 = 6, matching the lines at 0, 10,
    // 20, 30, 40 and 50.
    if (!(count <= static_cast<double>(maximumCount)))
        return std::nullopt;

    const double mx = (minX + maxX) / 2, my = (minY + maxY) / 2;
    const double m = offset(mx, my);
    // The full diagonal is taken to each side of the middle, twice what is needed to get past the
    // farthest corner at any angle.
    const double half = std::hypot(rect.width().value(), rect.height().value());
    lines.reserve(static_cast<std::size_t>(count));
    // Lines sit at multiples of the spacing measured from the origin, not from the rectangle's
    // edge, so different regions share one grid. With lo = 13 and a spacing of 10 the first line
    // is at 10.
    for (double o = spacing * std::floor(lo / spacing); o <= hi; o += spacing) {
        // Where offsets are so large that adding the spacing no longer changes `o`, this test is
        // what ends the loop.
        if (static_cast<std::int64_t>(lines.size()) >= maximumCount)
            return std::nullopt;
        // Moves the rectangle's middle at right angles to the line until its offset is `o`. At
        // angle 0 with the middle at y = 25, a line at 10 has d = -15 and py = 10.
        const double d = o - m;
        const double px = mx - s * d, py = my + c * d;
        lines.push_back({px - half * c, py - half * s, px + half * c, py + half * s});
    }
    return lines;
}

} // namespace CairoRenderer

namespace detail {

namespace {

bool isValidLineWidth(double width) {
    return std::isfinite(width) && width >= 0;
}

// The stretch of a hatch line, as distances from its start along its direction (c, s), that passes within
// `margin` of the region. Each line is twice the region's diagonal long, so most of it lies outside, where
// stroking it would cost time and show nothing; absent when none of it comes near.
std::optional<std::pair<double, double>> visibleStretch(const CairoRenderer::HatchLine& line, double c,
                                                        double s, const Rect& region, double margin) {
    const double length = std::hypot(line.endX - line.startX, line.endY - line.startY);
    if (!std::isfinite(length))
        return std::nullopt;
    // The stretch starts as the whole line and each axis narrows it to the part between that
    // axis's two edges. A horizontal line starting at x = -60, with a region from 0 to 100 and a
    // margin of 2, enters at 58 and leaves at 162.
    double t0 = 0, t1 = length;
    const double direction[2] = {c, s};
    const double start[2] = {line.startX, line.startY};
    const double low[2] = {region.minX().value() - margin, region.minY().value() - margin};
    const double high[2] = {region.maxX().value() + margin, region.maxY().value() + margin};
    for (int axis = 0; axis < 2; ++axis) {
        // A line parallel to these edges never crosses them, and dividing by its zero direction
        // would not give a distance: it is either between them throughout or misses the region.
        if (direction[axis] == 0) {
            if (start[axis] < low[axis] || start[axis] > high[axis])
                return std::nullopt;
            continue;
        }
        double enter = (low[axis] - start[axis]) / direction[axis];
        double leave = (high[axis] - start[axis]) / direction[axis];
        // A line running towards smaller coordinates meets the high edge first.
        if (enter > leave)
            std::swap(enter, leave);
        t0 = std::max(t0, enter);
        t1 = std::min(t1, leave);
    }
    if (!(t0 <= t1))
        return std::nullopt;
    return std::pair(t0, t1);
}

// Clips to the path and finds the region lines must cover. Absent when nothing of the path can show.
// With a band's region the lines are laid over that region instead, so that every band of one picture
// draws the same lines.
std::optional<Rect> clipToPath(cairo_t* context, const CairoPrimitivePath& path, FillRule fillRule,
                               const std::optional<Rect>* bandRegion) {
    path.appendForFill(context);
    // A null pointer means there is no band; a pointer to an absent region means a band in which
    // nothing of this path is to be covered.
    if (bandRegion != nullptr) {
        cairo_set_fill_rule(context, fillRule == FillRule::evenOdd ? CAIRO_FILL_RULE_EVEN_ODD
                                                                   : CAIRO_FILL_RULE_WINDING);
        cairo_clip(context);
        return *bandRegion;
    }
    double pathMinX = 0, pathMinY = 0, pathMaxX = 0, pathMaxY = 0;
    // The extents must be read before cairo_clip, which clears the current path. The clip extents
    // below are read after it, so they already include this path. Both are in user space and can
    // be compared directly.
    cairo_path_extents(context, &pathMinX, &pathMinY, &pathMaxX, &pathMaxY);
    cairo_set_fill_rule(context,
                        fillRule == FillRule::evenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
    cairo_clip(context);
    double clipMinX = 0, clipMinY = 0, clipMaxX = 0, clipMaxY = 0;
    cairo_clip_extents(context, &clipMinX, &clipMinY, &clipMaxX, &clipMaxY);
    return CairoRenderer::patternRegion(pathMinX, pathMinY, pathMaxX, pathMaxY, clipMinX, clipMinY, clipMaxX,
                                        clipMaxY);
}

// Cairo rasterises one stroke's whole outline at once, which grows far worse than linearly with thousands
// of overlapping lines. An opaque colour (or erasing) looks the same stroked a few lines at a time; a
// translucent one must be stroked in one go, or the lines would darken where they overlap.
constexpr std::size_t linesPerStroke = 32;

bool strokesInBatches(const RenderColor* color) {
    return color == nullptr || color->alpha >= 1;
}

// Leaves the operator, source and line style set, so it must run inside the caller's save and
// restore. The clear operator empties whatever the stroke covers, which is how a null colour
// erases.
void prepareLines(cairo_t* context, double lineWidth, const RenderColor* color) {
    if (color == nullptr) {
        cairo_set_operator(context, CAIRO_OPERATOR_CLEAR);
        cairo_set_source_rgba(context, 0, 0, 0, 1);
    } else {
        setSourceColor(context, *color);
    }
    cairo_set_line_width(context, lineWidth);
    cairo_set_line_cap(context, CAIRO_LINE_CAP_BUTT);
    cairo_set_line_join(context, CAIRO_LINE_JOIN_ROUND);
}

// Draws one set of parallel lines, or a second at right angles to it when `crossed`. The two sets
// are collected in one list and share one line limit.
CairoFillOutcome hatch(cairo_t* context, const CairoPrimitivePath& path, double spacing, double angle,
                       bool crossed, double lineWidth, FillRule fillRule, const RenderColor* color,
                       const std::optional<Rect>* bandRegion) {
    if (!std::isfinite(spacing) || !(spacing > 0) || !isValidLineWidth(lineWidth))
        return CairoFillOutcome::invalidPattern;
    cairo_save(context);
    const std::optional<Rect> region = clipToPath(context, path, fillRule, bandRegion);
    // Having nothing to cover is not a failure: the pattern was valid, so it counts as drawn.
    if (!region) {
        cairo_restore(context);
        return CairoFillOutcome::drawn;
    }
    std::vector<CairoRenderer::HatchLine> lines;
    std::size_t firstDirectionCount = 0;
    const double directions[2] = {angle, angle + std::numbers::pi / 2};
    for (int i = 0; i < (crossed ? 2 : 1); ++i) {
        // The second direction gets what the first left over: under a limit of 1000, 700 lines one
        // way would leave 300 for the other.
        const auto more = CairoRenderer::hatchLines(CairoRenderer::patternLineLimit -
                                                        static_cast<std::int64_t>(lines.size()),
                                                    *region, spacing, directions[i]);
        if (!more) {
            cairo_restore(context);
            return CairoFillOutcome::excessivePattern;
        }
        lines.insert(lines.end(), more->begin(), more->end());
        if (i == 0)
            firstDirectionCount = lines.size();
    }
    prepareLines(context, lineWidth, color);
    const bool batched = strokesInBatches(color);
    const double cosines[2] = {std::cos(directions[0]), std::cos(directions[1])};
    const double sines[2] = {std::sin(directions[0]), std::sin(directions[1])};
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const CairoRenderer::HatchLine& line = lines[i];
        // The list holds the first direction's lines and then the second's, so the index alone
        // tells which sine and cosine belong to a line.
        const std::size_t d = i < firstDirectionCount ? 0 : 1;
        const double c = cosines[d], s = sines[d];
        // The margin exceeds the line width, so that a line centred just outside still shows its
        // edge and the butt ends fall outside the region.
        const auto stretch = visibleStretch(line, c, s, *region, lineWidth + 1);
        if (!stretch)
            continue;
        cairo_move_to(context, line.startX + stretch->first * c, line.startY + stretch->first * s);
        cairo_line_to(context, line.startX + stretch->second * c, line.startY + stretch->second * s);
        if (batched && (i + 1) % linesPerStroke == 0)
            strokeCurrentPath(context, lineWidth, nullptr, 0);
    }
    // Strokes what is left since the last batch, or all the lines together when the colour is
    // translucent. An empty path here draws nothing.
    strokeCurrentPath(context, lineWidth, nullptr, 0);
    cairo_restore(context);
    return CairoFillOutcome::drawn;
}

// Uses the hatch lines as centre lines and swings to either side of them by the amplitude. An
// amplitude of 0 is accepted and gives straight lines.
CairoFillOutcome zigzag(cairo_t* context, const CairoPrimitivePath& path,
                        const RenderFillPattern::Zigzag& pattern, double lineWidth, FillRule fillRule,
                        const RenderColor* color, const std::optional<Rect>* bandRegion) {
    const double spacing = pattern.spacing, amplitude = pattern.amplitude;
    if (!std::isfinite(spacing) || !(spacing > 0) || !std::isfinite(amplitude) || amplitude < 0 ||
        !isValidLineWidth(lineWidth))
        return CairoFillOutcome::invalidPattern;
    cairo_save(context);
    const std::optional<Rect> region = clipToPath(context, path, fillRule, bandRegion);
    if (!region) {
        cairo_restore(context);
        return CairoFillOutcome::drawn;
    }
    const auto base =
        CairoRenderer::hatchLines(CairoRenderer::patternLineLimit, *region, spacing, pattern.angleRadians);
    if (!base) {
        cairo_restore(context);
        return CairoFillOutcome::excessivePattern;
    }
    const double s = std::sin(pattern.angleRadians), c = std::cos(pattern.angleRadians);
    // A half-step is never shorter than 0.5, however close the lines are: a spacing of 8 gives h =
    // 4, a spacing of 0.5 gives h = 0.5. The distance between lines keeps the given spacing.
    const double step = std::max(spacing, 1.0), h = step / 2;
    // Every line's point count is checked before any line is drawn, so that a refused fill draws nothing.
    for (const CairoRenderer::HatchLine& line : *base) {
        const double length = std::hypot(line.endX - line.startX, line.endY - line.startY);
        // A line of length 200 with h = 4 needs 50 + 1 = 51 points. A length that is not finite is
        // passed over, as the drawing loop skips such a line too.
        if (std::isfinite(length) &&
            !(std::ceil(length / h) + 1 <= static_cast<double>(CairoRenderer::zigzagPointLimit))) {
            cairo_restore(context);
            return CairoFillOutcome::excessivePattern;
        }
    }
    prepareLines(context, lineWidth, color);
    const bool batched = strokesInBatches(color);
    std::size_t stroked = 0;
    for (const CairoRenderer::HatchLine& line : *base) {
        const double length = std::hypot(line.endX - line.startX, line.endY - line.startY);
        if (!std::isfinite(length))
            continue;
        const double n = std::ceil(length / h);
        // Point k lies k half-steps along the line, on the side its parity gives; only the points near the
        // region are drawn, the same ones the whole line would have there.
        const auto stretch = visibleStretch(line, c, s, *region, amplitude + lineWidth + h + 1);
        if (!stretch)
            continue;
        // Rounds outwards to whole points: with h = 4 the stretch from 58 to 162 takes points 14
        // to 41, at distances 56 to 164, if the line is that long.
        const auto first = static_cast<std::int64_t>(std::max(0.0, std::floor(stretch->first / h)));
        const auto last = static_cast<std::int64_t>(std::min(n, std::ceil(stretch->second / h)));
        for (std::int64_t k = first; k <= last; ++k) {
            const double t = static_cast<double>(k) * h;
            // Rounding up can put the last point past the end: a line of length 222 with h = 4 has
            // n = 56, at 224, which is left out.
            if (t > length)
                break;
            // Parity is counted from the line's own start, not from `first`, so the peaks stay in
            // place when the visible stretch changes.
            const double sign = k % 2 == 0 ? 1 : -1;
            // The offset runs along the normal (-s, c). At angle 0 with amplitude 3, even points
            // lie at y + 3 and odd ones at y - 3.
            const double x = line.startX + t * c - sign * amplitude * s;
            const double y = line.startY + t * s + sign * amplitude * c;
            if (k == first)
                cairo_move_to(context, x, y);
            else
                cairo_line_to(context, x, y);
        }
        if (batched && ++stroked % linesPerStroke == 0)
            strokeCurrentPath(context, lineWidth, nullptr, 0);
    }
    strokeCurrentPath(context, lineWidth, nullptr, 0);
    cairo_restore(context);
    return CairoFillOutcome::drawn;
}

} // namespace

// Turns the pattern's type into a call at compile time; cross-hatch is the hachure routine with
// its second direction switched on. A solid pattern draws nothing here and reports drawn, so its
// caller has to fill it.
CairoFillOutcome fillPattern(cairo_t* context, const CairoPrimitivePath& path,
                             const RenderFillPattern& pattern, double lineWidth, FillRule fillRule,
                             const RenderColor* color, const std::optional<Rect>* bandRegion) {
    return pattern.visit([&](const auto& lines) {
        using Lines = std::decay_t<decltype(lines)>;
        if constexpr (std::is_same_v<Lines, RenderFillPattern::Hachure>)
            return hatch(context, path, lines.spacing, lines.angleRadians, false, lineWidth, fillRule, color,
                         bandRegion);
        else if constexpr (std::is_same_v<Lines, RenderFillPattern::CrossHatch>)
            return hatch(context, path, lines.spacing, lines.angleRadians, true, lineWidth, fillRule, color,
                         bandRegion);
        else if constexpr (std::is_same_v<Lines, RenderFillPattern::Zigzag>)
            return zigzag(context, path, lines, lineWidth, fillRule, color, bandRegion);
        else
            return CairoFillOutcome::drawn;
    });
}

} // namespace detail

} // namespace vantiro
