/*
 * Builds layout requests for the three modes and reduces stored alignments, which may hold
 * arbitrary text, to closed sets of cases. The factories fill the struct by position, so their
 * values must follow its declaration order; size, line height and baseline are neighbouring
 * doubles, and swapping them would still compile. The autosize anchor is computed from the
 * resolved alignments, so both treat unknown text alike.
 */
#include "DrawRendering/Text/TextLayoutRequest.hpp"

#include <cmath>

namespace vantiro {

TextLayoutRequest TextLayoutRequest::storedFrame(std::string source, Rect frame, OpenInteger fontFamily,
                                                 double fontSize, double lineHeight, double storedBaseline,
                                                 TextAlign horizontalAlignment,
                                                 VerticalAlign verticalAlignment) {
    return TextLayoutRequest{TextLayoutMode::storedFrame(),
                             std::move(source),
                             frame,
                             fontFamily,
                             fontSize,
                             lineHeight,
                             storedBaseline,
                             std::move(horizontalAlignment),
                             std::move(verticalAlignment)};
}

TextLayoutRequest TextLayoutRequest::intrinsic(std::string source, OpenInteger fontFamily, double fontSize,
                                               double lineHeight, TextAlign horizontalAlignment,
                                               VerticalAlign verticalAlignment) {
    // The frame and baseline have no meaning in this mode; fixed zeros let requests for the same
    // text and style compare and hash equal.
    return TextLayoutRequest{TextLayoutMode::intrinsic(),
                             std::move(source),
                             Rect(),
                             fontFamily,
                             fontSize,
                             lineHeight,
                             0,
                             std::move(horizontalAlignment),
                             std::move(verticalAlignment)};
}

TextLayoutRequest TextLayoutRequest::constrained(double width, std::string source, OpenInteger fontFamily,
                                                 double fontSize, double lineHeight,
                                                 TextAlign horizontalAlignment,
                                                 VerticalAlign verticalAlignment) {
    // NaN needs its own test because std::max(NaN, 0.0) returns its first argument, NaN. A width
    // of -20 becomes 0, and 120 stays 120.
    const double frameWidth = std::isnan(width) ? 0 : std::max(width, 0.0);
    // The mode takes the raw width, not the clamped one, so widths -20 and -5 give equal frames
    // but unequal requests.
    return TextLayoutRequest{TextLayoutMode::constrained(width),
                             std::move(source),
                             Rect::make(0, 0, frameWidth, 0).value_or(Rect()),
                             fontFamily,
                             fontSize,
                             lineHeight,
                             0,
                             std::move(horizontalAlignment),
                             std::move(verticalAlignment)};
}

// Left and other text share the return after the switch. With no default label, a compiler can
// warn when a new kind is left unhandled.
ResolvedTextAlignment resolvedAlignment(const TextAlign& alignment) {
    switch (alignment.kind()) {
    case TextAlign::Kind::center:
        return ResolvedTextAlignment::center;
    case TextAlign::Kind::right:
        return ResolvedTextAlignment::right;
    case TextAlign::Kind::left:
    case TextAlign::Kind::other:
        break;
    }
    return ResolvedTextAlignment::left;
}

ResolvedVerticalAlignment resolvedAlignment(const VerticalAlign& alignment) {
    switch (alignment.kind()) {
    case VerticalAlign::Kind::middle:
        return ResolvedVerticalAlignment::middle;
    case VerticalAlign::Kind::bottom:
        return ResolvedVerticalAlignment::bottom;
    case VerticalAlign::Kind::top:
    case VerticalAlign::Kind::other:
        break;
    }
    return ResolvedVerticalAlignment::top;
}

// Relies on the numeric order of both resolved enums, 0, 1, 2, so reordering their cases would
// move the anchor. Center with bottom gives 1 * 0.5 = 0.5 and 2 * 0.5 = 1.
TextAutosizeAnchor TextAutosizeAnchor::from(const TextAlign& horizontal, const VerticalAlign& vertical) {
    // Other text resolves to left and top, whose fraction is 0 as well.
    return TextAutosizeAnchor{static_cast<int>(resolvedAlignment(horizontal)) * 0.5,
                              static_cast<int>(resolvedAlignment(vertical)) * 0.5};
}

} // namespace vantiro
