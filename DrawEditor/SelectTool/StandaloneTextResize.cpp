/*
 * Two ways to derive a text element and its frame from a dragged handle, with rewraps telling
 * which one applies. Both take a signed size from SingleSelectionResize, build the new text
 * through payload, and hand a final size back to resizedGeometry, which places the frame and names
 * the effective handle. They differ in what drives the height: resize multiplies everything by one
 * factor and keeps the line breaks, while rewrap uses the width alone and lets the layout engine
 * decide the rest.
 */
#include "DrawEditor/SelectTool/StandaloneTextResize.hpp"

#include "DrawEditor/SelectTool/SingleSelectionResize.hpp"
#include "DrawGeometry/ElementTransform.hpp"
#include "Platform/Expected.hpp"

#include <algorithm>
#include <cmath>

namespace vantiro {

namespace StandaloneTextResize {

namespace {

// A rewrapped text keeps the width it was wrapped to: its auto-resize is off.
constexpr bool autoResizeOff = false;

// Replaces the display string, font size, baseline and auto-resize flag, and carries over the
// other fields. The original text stays as it was, so a later rewrap can start from it again.
std::expected<TextElement, GestureDraftError> payload(const TextElement& text, std::string display,
                                                      double fontSize, double baseline, bool autoResize) {
    const std::optional<Scalar> size = Scalar::make(fontSize);
    const std::optional<Scalar> stored = Scalar::make(baseline);
    if (!size || !stored)
        return std::unexpected(StandaloneTextResizeError::invalidDerivedText);
    std::optional<TextElement> made =
        TextElement::make(std::move(display), text.originalText(), *size, text.fontFamily(), text.textAlign(),
                          text.verticalAlign(), text.lineHeight(), text.containerID(), *stored, autoResize,
                          text.extraProperties());
    if (!made)
        return std::unexpected(StandaloneTextResizeError::invalidDerivedText);
    return std::move(*made);
}
} // namespace

// Top and bottom handles never rewrap, since a wrap is defined by a width alone.
bool rewraps(SelectionBoxHandleKind handle, GestureModifiers modifiers) {
    return !modifiers.contains(GestureModifiers::shift()) &&
           (handle == SelectionBoxHandleKind::left || handle == SelectionBoxHandleKind::right);
}

std::expected<Result, GestureDraftError> resize(const TextElement& text, const ElementGeometry& geometry,
                                                SelectionBoxHandleKind handle, GestureModifiers modifiers,
                                                Point pointer) {
    // The proposals without a minimum: the scale's own floor is the smallest font size.
    const double w = geometry.frame.width().value();
    const double h = geometry.frame.height().value();
    const std::optional<ElementTransform> transform = ElementTransform::make(geometry.frame, geometry.angle);
    if (!transform)
        return std::unexpected(SingleSelectionResizeError::unsafeArithmetic);
    if (!transform->toLocal(pointer))
        return std::unexpected(SingleSelectionResizeError::unmappablePointer);
    // Shift is taken out because the single factor below already keeps the aspect; proposedSize
    // should return the extents as pulled, not ones it has scaled itself.
    const SingleSelectionResize::ProposedSize proposal = VANTIRO_TRY(SingleSelectionResize::proposedSize(
        geometry, handle, modifiers.removing(GestureModifiers::shift()), pointer, 0.0));
    // Both sides are divisors in the scale below.
    if (!(w > 0) || !(h > 0))
        return std::unexpected(SingleSelectionResizeError::degenerateBaseline);
    // A corner takes the larger ratio: 200 by 50 pulled to 300 by 60 gives max(1.5, 1.2) = 1.5, so
    // a font size of 20 becomes 30 and the frame 300 by 75.
    double scale = SingleSelectionResize::isCorner(handle)
                       ? std::max(std::fabs(proposal.width) / w, std::fabs(proposal.height) / h)
                   : SingleSelectionResize::isHorizontal(handle) ? std::fabs(proposal.width) / w
                                                                 : std::fabs(proposal.height) / h;
    if (!std::isfinite(scale))
        return std::unexpected(SingleSelectionResizeError::unsafeArithmetic);
    // Keeps the scaled font size at 1 or more: a size of 20 gives a floor of 0.05. A font size of
    // zero makes the floor infinite, which the next check turns into an error.
    scale = std::max(scale, 1.0 / text.fontSize().value());
    if (!std::isfinite(scale))
        return std::unexpected(SingleSelectionResizeError::unsafeArithmetic);
    const double fontSize = text.fontSize().value() * scale;
    if (!std::isfinite(fontSize) || !(fontSize > 0))
        return std::unexpected(StandaloneTextResizeError::invalidDerivedText);
    // A zero or negative baseline is kept unscaled.
    const double baseline =
        text.baseline().value() > 0 ? text.baseline().value() * scale : text.baseline().value();
    if (!std::isfinite(baseline))
        return std::unexpected(StandaloneTextResizeError::invalidDerivedText);
    TextElement scaled = VANTIRO_TRY(payload(text, text.text(), fontSize, baseline, text.autoResize()));
    // Built from the baseline frame and the factor, not from the proposal, so that frame and font
    // grow alike. The proposal adds only its signs, which carry a flip over to resizedGeometry.
    const SingleSelectionResize::ProposedSize size{
        SingleSelectionResize::isHorizontal(handle) && proposal.width < 0 ? -w * scale : w * scale,
        SingleSelectionResize::isVertical(handle) && proposal.height < 0 ? -h * scale : h * scale};
    const SingleSelectionResize::ResizedGeometry resized = VANTIRO_TRY(SingleSelectionResize::resizedGeometry(
        geometry, handle, size, modifiers.contains(GestureModifiers::option())));
    return Result{std::move(scaled), resized.geometry, resized.effectiveHandle};
}

std::expected<Result, GestureDraftError> rewrap(const TextElement& text, const ElementGeometry& geometry,
                                                SelectionBoxHandleKind handle, GestureModifiers modifiers,
                                                Point pointer, const TextLayoutProducing& engine) {
    // The minimum limits the magnitude and leaves the sign: a right handle dragged to local x -4
    // proposes -10, which wraps at 10 and still turns the frame over.
    const SingleSelectionResize::ProposedSize proposal = VANTIRO_TRY(
        SingleSelectionResize::proposedSize(geometry, handle, modifiers, pointer, minimumWrapWidth));
    const double wrapWidth = std::fabs(proposal.width);
    // Lays out the original text, not the displayed one, so line breaks from an earlier wrap do
    // not stay behind when the width grows.
    const TextLayout layout = engine.layout(TextLayoutRequest::constrained(
        wrapWidth, text.originalText(), text.fontFamily(), text.fontSize().value(), text.lineHeight().value(),
        text.textAlign(), text.verticalAlign()));
    // Checked before the layout's text, baseline or height is used, so a failed measurement
    // changes nothing.
    if (!layout.isLaidOut() || !std::isfinite(layout.finalBaseline))
        return std::unexpected(StandaloneTextResizeError::measurementFailed);
    TextElement wrapped = VANTIRO_TRY(
        payload(text, layout.displayText, text.fontSize().value(), layout.finalBaseline, autoResizeOff));
    // The signed width places the frame and the laid-out height replaces the proposed one. Without
    // option the top edge stays put and extra lines extend the frame downwards along its own axis;
    // with option it grows both ways from the centre.
    const SingleSelectionResize::ResizedGeometry resized = VANTIRO_TRY(SingleSelectionResize::resizedGeometry(
        geometry, handle, {proposal.width, layout.frame.height().value()},
        modifiers.contains(GestureModifiers::option())));
    return Result{std::move(wrapped), resized.geometry, resized.effectiveHandle};
}

} // namespace StandaloneTextResize

} // namespace vantiro
