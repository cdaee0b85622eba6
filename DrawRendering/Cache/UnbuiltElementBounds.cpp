#include "DrawRendering/Cache/UnbuiltElementBounds.hpp"

#include "DrawModel/Element/Bounds/ElementBounds.hpp"

#include <algorithm>
#include <array>
#include <cmath>

namespace vantiro {

namespace {

// Room around the geometric bounds for what strokes add: half the width, mitred corners of sharp
// vertices, freehand outlines wider than their stroke, round caps and anti-aliasing. Far more than any of
// them needs: an element kept out by mistake would be missing from the frame.
double unbuiltStrokeMargin(const ElementStyle& style) {
    const double strokeWidth = std::abs(style.strokeWidth().value());
    const double roughness = static_cast<double>(std::clamp<std::int64_t>(style.roughness().rawValue, 0, 8));
    return 16.0 + 8.0 * strokeWidth + roughness * (8.0 + 4.0 * strokeWidth);
}

// A text is laid out unwrapped from its frame's edge or centre, so its ink lies within the frame grown by
// its widest line and its height, measured generously: every byte as a wide glyph, a tab as eight.
std::optional<Rect> unbuiltTextBounds(const Element& element, const TextElement& text) {
    const std::string& source = text.text();
    std::size_t lines = 1;
    std::size_t widest = 0;
    std::size_t current = 0;
    for (const char byte : source) {
        if (byte == '\n' || byte == '\r') {
            ++lines;
            current = 0;
            continue;
        }
        current += byte == '\t' ? 8 : 1;
        widest = std::max(widest, current);
    }
    const double fontSize = std::abs(text.fontSize().value());
    const double lineHeight = std::max(1.5, std::abs(text.lineHeight().value()));
    const double across = (static_cast<double>(widest) * 1.5 + 2.0) * fontSize;
    const double down =
        (static_cast<double>(lines) + 2.0) * fontSize * lineHeight + std::abs(text.baseline().value());
    const ElementGeometry& geometry = element.common().geometry;
    const double width = geometry.frame.width().value();
    const double height = geometry.frame.height().value();
    std::array<Point, 4> corners;
    const std::array<std::array<double, 2>, 4> local{{{-across, -down},
                                                      {width + across, -down},
                                                      {width + across, height + down},
                                                      {-across, height + down}}};
    for (std::size_t index = 0; index < local.size(); ++index) {
        const std::optional<Point> corner = Point::make(local[index][0], local[index][1]);
        if (!corner)
            return std::nullopt;
        corners[index] = *corner;
    }
    const auto bounds = ElementBounds::transformedBounds(corners, geometry.frame, geometry.angle);
    return bounds ? std::optional(*bounds) : std::nullopt;
}

} // namespace

namespace UnbuiltElementBounds {

std::optional<Rect> of(const Element& element, const std::optional<Rect>& boundLabel) {
    const ElementKind& kind = element.kind();
    const ElementStyle& style = element.common().style;
    double margin = unbuiltStrokeMargin(style);
    std::optional<Rect> bounds;
    // A label is laid out in its own frame like any text; only a line draws anything of the label it
    // holds (the box it is cut around), so only a line's bounds take in the label's frame.
    if (const TextElement* text = kind.asText()) {
        bounds = unbuiltTextBounds(element, *text);
    } else if (const UnsupportedElement* unsupported = kind.asUnsupported()) {
        // Drawn as a placeholder box in its frame, whatever its stored bounds; without those it is not
        // drawn at all, and building it is as cheap as looking.
        if (!unsupported->bestEffortBounds)
            return std::nullopt;
        const ElementGeometry& geometry = element.common().geometry;
        const auto corners =
            ElementBounds::localFrameCorners(geometry.frame.width(), geometry.frame.height());
        const auto frame = ElementBounds::transformedBounds(corners, geometry.frame, geometry.angle);
        if (!frame)
            return std::nullopt;
        bounds = *frame;
    } else {
        const auto geometric = ElementBounds::bounds(element);
        if (!geometric || !*geometric)
            return std::nullopt;
        bounds = **geometric;
        // A smoothed line with a bend may swing out past its points, never by more than their extent.
        if (const LinearElement* linear = kind.asLinear(); linear && linear->points().size() > 2)
            margin += std::max(bounds->width().value(), bounds->height().value());
        if (kind.asLinear() != nullptr && boundLabel)
            bounds = bounds->unionWith(*boundLabel);
        if (kind.asFreeDraw() != nullptr)
            margin += 8.0 * std::abs(style.strokeWidth().value());
    }
    const std::optional<Scalar> by = Scalar::make(margin);
    if (!bounds || !by)
        return std::nullopt;
    return bounds->expanded(*by);
}

} // namespace UnbuiltElementBounds

} // namespace vantiro
