/*
 * Draws a scene's elements in order and reports how many were drawn or skipped and which
 * primitives failed. For each element it first decides whether anything can show, then sets up
 * clip, optional layer and transform, and lets a per-element helper go through the primitives.
 * That helper runs even for an element that cannot show, provided this call reports it, so the
 * counts do not depend on the view. When drawing one band of a larger picture, patterns are laid
 * out over the whole picture and an element's result is kept only by the band that owns it.
 */
#include "DrawRendering/Renderer/CairoRenderer.hpp"

#include "DrawRendering/Renderer/CairoDeviceClipping.hpp"
#include "DrawRendering/Renderer/CairoPatternFill.hpp"
#include "DrawRendering/Renderer/CairoPrimitivePath.hpp"
#include "DrawRendering/Renderer/CairoRendererPlaceholder.hpp"
#include "DrawRendering/Renderer/TextLayoutDrawing.hpp"

#include <algorithm>
#include <cmath>
#include <type_traits>

namespace vantiro {

namespace CairoRenderer {

namespace {

using detail::CairoFillOutcome;
using detail::CairoPrimitivePath;

// Cairo takes the values in the order xx, yx, xy, yy, so x becomes m11 * x + m21 * y + tx.
// Swapping m12 and m21 would turn rotations the other way.
cairo_matrix_t cairoMatrix(const AffineTransform2D& transform) {
    cairo_matrix_t matrix;
    cairo_matrix_init(&matrix, transform.m11.value(), transform.m12.value(), transform.m21.value(),
                      transform.m22.value(), transform.tx.value(), transform.ty.value());
    return matrix;
}

// Cairo refuses a transform whose product with the current one cannot be inverted, and then stops drawing
// for good; such a transform is not applied and the caller draws nothing under it.
bool concatenateIfInvertible(cairo_t* context, const AffineTransform2D& transform) {
    const cairo_matrix_t matrix = cairoMatrix(transform);
    cairo_matrix_t current;
    cairo_get_matrix(context, &current);
    cairo_matrix_t product;
    // The same order as cairo_transform: the new transform acts first, then the current one. The
    // product is tested, not the new transform alone, because two usable transforms can multiply
    // to a scale that underflows to zero or overflows.
    cairo_matrix_multiply(&product, &matrix, &current);
    const double determinant = product.xx * product.yy - product.yx * product.xy;
    const bool finite = std::isfinite(product.xx) && std::isfinite(product.yx) && std::isfinite(product.xy) &&
                        std::isfinite(product.yy) && std::isfinite(product.x0) && std::isfinite(product.y0);
    if (!finite || !std::isfinite(determinant) || determinant == 0)
        return false;
    cairo_transform(context, &matrix);
    return true;
}

// Finds elements that may erase: on a transparent background these fills have no colour to paint
// with, and renderScene gives the element a layer.
bool hasCanvasBackgroundFill(const RenderElement& element) {
    return std::any_of(element.primitives.begin(), element.primitives.end(), [](const RenderPrimitive& p) {
        const RenderPathPrimitive* path = p.asPath();
        return path != nullptr && path->fill && path->fill->paint.isCanvasBackground();
    });
}

// Zero segments are allowed beside a positive one, so 0, 5 passes, while 0, 0 and an empty list
// fail.
bool isValidDash(const DashPattern& dash) {
    bool anyPositive = false;
    for (double segment : dash.segments) {
        if (!std::isfinite(segment) || segment < 0)
            return false;
        anyPositive = anyPositive || segment > 0;
    }
    return anyPositive;
}

// One element's drawing: `paints` is false when nothing of it can show (outside the clip, or under a
// transform Cairo cannot take); the outcomes are decided all the same, so the report does not depend on
// where the view is.
// The whole picture of a band in the element's local space: the box of its corners mapped there.
std::optional<Rect> localPicture(const RenderElement& element, const Rect& picture) {
    // One corner that cannot be mapped leaves no picture at all, and patterns then cover nothing.
    // Under a rotation the box is larger than the picture itself, which adds lines but misses
    // none.
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
    bool first = true;
    for (const Point corner : picture.corners()) {
        const std::optional<Point> local = element.transform.worldToLocalTransform.apply(corner);
        if (!local)
            return std::nullopt;
        const double x = local->x.value(), y = local->y.value();
        minX = first ? x : std::min(minX, x);
        minY = first ? y : std::min(minY, y);
        maxX = first ? x : std::max(maxX, x);
        maxY = first ? y : std::max(maxY, y);
        first = false;
    }
    return Rect::make(minX, minY, maxX - minX, maxY - minY);
}

// Carries one element through its primitives. It is filled by position in renderScene, so the
// order of the fields matters. `drew` is set by any primitive that succeeds and never cleared, so
// one success makes the whole element count as drawn.
struct ElementDrawing {
    cairo_t* context;
    const RenderCanvasBackgroundPolicy& background;
    const RenderElement& element;
    bool paints;
    bool drew = false;
    RenderReport& report;
    // In a band: the whole picture in the element's local space, or nothing when it cannot be mapped.
    const std::optional<Rect>* picture = nullptr;

    void issue(std::size_t index, RenderReport::IssueReason reason) {
        report.issues.push_back({element.id, static_cast<std::int64_t>(index), reason});
    }

    CairoFillOutcome fill(const CairoPrimitivePath& path, const GeometryPath& source, const RenderFill& fill,
                          FillRule fillRule) {
        // The colour to paint with, or null to erase.
        const RenderColor* color = fill.paint.asColor();
        // A paint without a colour of its own takes the background's opaque colour; if there is
        // none either, the pointer stays null and the fill erases.
        if (color == nullptr)
            color = background.opaqueColor();
        if (fill.pattern.isSolid()) {
            if (!paints)
                return CairoFillOutcome::drawn;
            cairo_save(context);
            if (color == nullptr) {
                // Clears what is inside the path on the current target. For an element on a
                // transparent background that is its own layer, so the elements below are
                // untouched.
                cairo_set_operator(context, CAIRO_OPERATOR_CLEAR);
                cairo_set_source_rgba(context, 0, 0, 0, 1);
            } else {
                detail::setSourceColor(context, *color);
            }
            path.appendForFill(context);
            cairo_set_fill_rule(context, fillRule == FillRule::evenOdd ? CAIRO_FILL_RULE_EVEN_ODD
                                                                       : CAIRO_FILL_RULE_WINDING);
            cairo_fill(context);
            cairo_restore(context);
            return CairoFillOutcome::drawn;
        }
        if (!paints) {
            // Nothing can show, so the region is empty: a valid pattern counts as drawn.
            CairoFillOutcome outcome = CairoFillOutcome::drawn;
            fill.pattern.visit([&](const auto& lines) {
                using Lines = std::decay_t<decltype(lines)>;
                if constexpr (!std::is_same_v<Lines, RenderFillPattern::Solid>) {
                    // These tests mirror the ones in hatch and zigzag and must change with them,
                    // or the same pattern would be reported differently once it is scrolled out of
                    // view.
                    bool valid = std::isfinite(lines.spacing) && lines.spacing > 0 &&
                                 std::isfinite(fill.patternLineWidth) && fill.patternLineWidth >= 0;
                    if constexpr (std::is_same_v<Lines, RenderFillPattern::Zigzag>)
                        valid = valid && std::isfinite(lines.amplitude) && lines.amplitude >= 0;
                    if (!valid)
                        outcome = CairoFillOutcome::invalidPattern;
                }
            });
            return outcome;
        }
        if (picture == nullptr)
            return detail::fillPattern(context, path, fill.pattern, fill.patternLineWidth, fillRule, color);
        // The region comes from the source path and the whole picture, not from the band's clip,
        // so neighbouring bands get the same lines. Without an overlap it is absent, which the
        // pattern code takes as nothing to cover.
        const std::optional<Rect> box = source.controlPointBounds();
        const std::optional<Rect> region = box && *picture ? box->intersection(**picture) : std::nullopt;
        return detail::fillPattern(context, path, fill.pattern, fill.patternLineWidth, fillRule, color,
                                   &region);
    }

    // Expects a stroke that has already been checked. An empty dash list is passed on as a solid
    // line.
    void stroke(const CairoPrimitivePath& path, const RenderStroke& stroke) {
        if (!paints)
            return;
        cairo_save(context);
        detail::setSourceColor(context, stroke.color);
        cairo_set_line_join(context, CAIRO_LINE_JOIN_ROUND);
        cairo_set_line_cap(context,
                           stroke.cap == StrokeCap::round ? CAIRO_LINE_CAP_ROUND : CAIRO_LINE_CAP_BUTT);
        const bool dashed = stroke.dash && !stroke.dash->segments.empty();
        path.stroke(context, stroke.width, dashed ? &stroke.dash->segments : nullptr);
        cairo_restore(context);
    }

    void drawPath(std::size_t index, const RenderPathPrimitive& primitive) {
        // These widths serve only to measure how far the drawing reaches, so bad values count as 0
        // here and are judged later. A stroke of 4 with pattern lines of 1 gives 4.
        const double strokeWidth = primitive.stroke && std::isfinite(primitive.stroke->width)
                                       ? std::max(primitive.stroke->width, 0.0)
                                       : 0;
        const double patternWidth = primitive.fill && std::isfinite(primitive.fill->patternLineWidth)
                                        ? std::max(primitive.fill->patternLineWidth, 0.0)
                                        : 0;
        const CairoPrimitivePath path(context, primitive.path, std::max(strokeWidth, patternWidth));
        // An empty path neither counts as drawn nor raises an issue.
        if (path.isEmpty())
            return;
        bool fillDrew = false;
        std::optional<RenderReport::IssueReason> reason;
        // A refused fill does not stop the stroke; its reason is just remembered.
        if (primitive.fill) {
            switch (fill(path, primitive.path, *primitive.fill, primitive.fillRule)) {
            case CairoFillOutcome::drawn:
                fillDrew = true;
                break;
            case CairoFillOutcome::invalidPattern:
                reason = RenderReport::IssueReason::invalidPattern;
                break;
            case CairoFillOutcome::excessivePattern:
                reason = RenderReport::IssueReason::excessivePattern;
                break;
            }
        }
        bool strokeRan = false;
        if (primitive.stroke) {
            if (isValidStroke(*primitive.stroke)) {
                stroke(path, *primitive.stroke);
                strokeRan = true;
            } else if (!reason) {
                // The fill's reason takes precedence, so a primitive yields at most one issue.
                reason = RenderReport::IssueReason::invalidStroke;
            }
        }
        // An issue is recorded only when nothing came out: a refused pattern whose outline was
        // stroked counts as drawn without one.
        if (fillDrew || strokeRan)
            drew = true;
        else if (reason)
            issue(index, *reason);
    }

    void drawText(std::size_t index, const RenderTextPrimitive& primitive) {
        if (primitive.layout == nullptr || !primitive.layout->isLaidOut()) {
            issue(index, RenderReport::IssueReason::textLayoutFailed);
            return;
        }
        const auto channel = [](double value) {
            return std::isfinite(value) ? std::clamp(value, 0.0, 1.0) : 0.0;
        };
        // An opacity of 1.5 counts as 1, and a negative or non-finite one as 0. It multiplies the
        // colour's alpha, so 0.5 with opacity 0.5 gives 0.25.
        const double factor = std::isfinite(primitive.opacity) && primitive.opacity >= 0
                                  ? std::min(primitive.opacity, 1.0)
                                  : 0.0;
        const double alpha = primitive.color.alpha * factor;
        // Fully transparent text is no failure, so it raises no issue, but it does not mark the
        // element as drawn either. Text without lines is treated the same way below.
        if (!std::isfinite(alpha) || std::clamp(alpha, 0.0, 1.0) == 0)
            return;
        if (primitive.layout->lines.empty())
            return;
        if (paints)
            TextLayoutDrawing::draw(*primitive.layout, context,
                                    RenderColor{channel(primitive.color.red), channel(primitive.color.green),
                                                channel(primitive.color.blue), std::clamp(alpha, 0.0, 1.0)});
        drew = true;
    }

    // A placeholder counts as drawn whatever its outline is like, and its label is drawn even if
    // the outline is left out.
    void drawPlaceholder(const RenderPlaceholderPrimitive& primitive) {
        drew = true;
        if (!paints)
            return;
        // The outline is checked like any stroke: a width Cairo cannot take draws no outline, a dash it
        // cannot take draws it solid.
        const RenderStroke& outline = primitive.outline;
        if (std::isfinite(outline.width) && outline.width >= 0) {
            GeometryPath box;
            const Rect& frame = primitive.frame;
            box.commands = {PathCommand::move(frame.origin()),
                            PathCommand::line(Point{frame.maxX(), frame.minY()}),
                            PathCommand::line(Point{frame.maxX(), frame.maxY()}),
                            PathCommand::line(Point{frame.minX(), frame.maxY()}), PathCommand::close()};
            // The path object refers to `box`, which therefore has to stay alive until the stroke
            // is done.
            const CairoPrimitivePath path(context, box, outline.width);
            RenderStroke drawn = outline;
            if (drawn.dash && !isValidDash(*drawn.dash))
                drawn.dash.reset();
            stroke(path, drawn);
        }
        detail::drawPlaceholderLabel(context, primitive);
    }

    void draw() {
        // Primitives are painted in list order, later ones over earlier ones, and the index is
        // what an issue names.
        for (std::size_t index = 0; index < element.primitives.size(); ++index)
            element.primitives[index].visit([&](const auto& primitive) {
                using Primitive = std::decay_t<decltype(primitive)>;
                if constexpr (std::is_same_v<Primitive, RenderPathPrimitive>)
                    drawPath(index, primitive);
                else if constexpr (std::is_same_v<Primitive, RenderTextPrimitive>)
                    drawText(index, primitive);
                else
                    drawPlaceholder(primitive);
            });
    }
};

} // namespace

// Width 0 is valid and means a hairline. A stroke without a dash passes, but one with an empty
// dash list does not.
bool isValidStroke(const RenderStroke& stroke) {
    if (!std::isfinite(stroke.width) || stroke.width < 0)
        return false;
    return !stroke.dash || isValidDash(*stroke.dash);
}

namespace {

RenderReport renderScene(const RenderScene& scene, cairo_t* context, const AffineTransform2D& transform,
                         const RenderCanvasBackgroundPolicy& background, const RenderBand* band) {
    RenderReport report;
    // Takes the issues of elements that another band reports; it is dropped at the end.
    RenderReport unreported;
    cairo_save(context);
    // An unusable scene transform does not end the call: nothing is painted, but the loop still
    // produces the report.
    const bool sceneUsable = concatenateIfInvertible(context, transform);
    const CairoDeviceClipping::DeviceBox clip = CairoDeviceClipping::deviceClip(context);
    double clipMinX = 0, clipMinY = 0, clipMaxX = 0, clipMaxY = 0;
    // Read under the scene transform, so this box is in scene coordinates like the elements'
    // visual bounds, whereas `clip` above is in device pixels.
    cairo_clip_extents(context, &clipMinX, &clipMinY, &clipMaxX, &clipMaxY);
    const std::optional<Rect> sceneClip =
        Rect::make(clipMinX, clipMinY, clipMaxX - clipMinX, clipMaxY - clipMinY);

    for (std::size_t index = 0; index < scene.elements.size(); ++index) {
        const RenderElement& element = scene.elements[index];
        // Without a band, or without an owner list, this call reports each element. With a list it
        // reports only those assigned to its index, so bands with different indexes do not count
        // an element twice; an element past the end of the list is not reported.
        const bool reports = band == nullptr || band->owners == nullptr ||
                             (index < band->owners->size() && (*band->owners)[index] == band->index);
        // Elements wholly outside the clip are culled: at high zoom their device coordinates may be far
        // beyond what Cairo can hold.
        bool paints = sceneUsable && !clip.isEmpty();
        // An element without visual bounds cannot be culled and is drawn.
        if (paints && element.visualBounds) {
            const std::optional<CairoDeviceClipping::DeviceBox> box =
                CairoDeviceClipping::deviceBox(context, *element.visualBounds);
            paints = box && box->overlaps(clip);
        }
        // An element another band reports and this one cannot show costs nothing here.
        if (!paints && !reports)
            continue;
        cairo_save(context);
        bool layer = false;
        // Erasing directly would also cut through the elements below. The element is therefore
        // drawn into a group of its own, where erasing affects nothing else, and the group is then
        // painted over the scene.
        if (paints && background.isTransparent() && hasCanvasBackgroundFill(element)) {
            if (element.visualBounds) {
                // The visual bounds cut to the visible area, so that the rectangle stays in Cairo's range.
                const std::optional<Rect> bounds =
                    sceneClip ? element.visualBounds->intersection(*sceneClip) : std::nullopt;
                if (bounds) {
                    cairo_rectangle(context, bounds->minX().value(), bounds->minY().value(),
                                    bounds->width().value(), bounds->height().value());
                    // Must precede the group, whose surface takes its size from the clip.
                    cairo_clip(context);
                } else {
                    paints = false;
                }
            }
            if (paints) {
                cairo_push_group(context);
                layer = true;
            }
        }
        // Comes after the clip rectangle, because the bounds are in scene coordinates. If the
        // transform is refused the primitives are still visited for the report.
        if (paints)
            paints = concatenateIfInvertible(context, element.transform.localToWorldTransform);
        const std::optional<Rect> picture =
            band != nullptr ? localPicture(element, band->picture) : std::optional<Rect>();
        ElementDrawing drawing{context,
                               background,
                               element,
                               paints,
                               false,
                               reports ? report : unreported,
                               band != nullptr ? &picture : nullptr};
        drawing.draw();
        // Depends on `layer`, not `paints`: an opened group has to be closed even if the element's
        // transform was refused, or the restore below would not match its save. Closing it also
        // brings back the scene transform for the paint.
        if (layer) {
            cairo_pop_group_to_source(context);
            cairo_paint(context);
        }
        cairo_restore(context);
        if (!reports)
            continue;
        // An element whose primitives all failed, were empty or were invisible text counts as
        // skipped.
        if (drawing.drew)
            ++report.drawnElements;
        else
            ++report.skippedElements;
    }
    cairo_restore(context);
    return report;
}

} // namespace

RenderReport render(const RenderScene& scene, cairo_t* context, const AffineTransform2D& transform,
                    const RenderCanvasBackgroundPolicy& background) {
    return renderScene(scene, context, transform, background, nullptr);
}

// Differs from the plain call in that patterns are laid over the band's whole picture and only
// owned elements enter the report. The band is used just for the duration of the call.
RenderReport render(const RenderScene& scene, cairo_t* context, const AffineTransform2D& transform,
                    const RenderCanvasBackgroundPolicy& background, const RenderBand& band) {
    return renderScene(scene, context, transform, background, &band);
}

} // namespace CairoRenderer

} // namespace vantiro
