/*
 * Gives a text element the size and displayed text that a layout of its source produces. derive
 * runs the steps in order (layout, payload, geometry, element, range check) and returns the error
 * of the first one that fails, so no partly updated element gets out. resizeKeepingAnchor supplies
 * the geometry step and can be used alone, while autosizedElement is derive with the layouts
 * dropped. The element passed in is not modified; storing the result is left to the caller.
 */
#include "DrawEditor/Text/TextAutosizePolicy.hpp"

#include "DrawEditor/BoundText/BoundTextEdit.hpp"
#include "DrawGeometry/ElementTransform.hpp"
#include "DrawModel/Element/Bounds/StorableRange.hpp"
#include "DrawModel/Element/Edits/CommonEdits.hpp"
#include "Platform/Expected.hpp"

#include <cmath>

namespace vantiro {

namespace TextAutosizePolicy {

std::expected<TextEditDerivation, TextAutosizeDerivationError>
derive(const Element& element, const std::string& source, TextEditMode mode, TextMutationMetadata metadata,
       const TextLayoutProducing& engine, const ElementProviders& providers) {
    const TextElement* payload = element.kind().asText();
    if (payload == nullptr)
        return std::unexpected(TextAutosizeError::notText);
    // The width decides the kind of request: present, the source wraps at it; absent, the lines
    // run as long as the source makes them.
    const std::optional<double> width = mode.constrainedWidth();
    TextLayout layout = engine.layout(
        width ? TextLayoutRequest::constrained(*width, source, payload->fontFamily(),
                                               payload->fontSize().value(), payload->lineHeight().value(),
                                               payload->textAlign(), payload->verticalAlign())
              : TextLayoutRequest::intrinsic(source, payload->fontFamily(), payload->fontSize().value(),
                                             payload->lineHeight().value(), payload->textAlign(),
                                             payload->verticalAlign()));
    const std::optional<Scalar> baseline = Scalar::make(layout.finalBaseline);
    // The missing baseline is tested before its value is read. A baseline of exactly 0 is refused
    // as well as a negative one.
    if (!layout.isLaidOut() || !baseline || !(baseline->value() > 0.0))
        return std::unexpected(TextAutosizeError::layoutFailed);

    // The engine's text becomes the displayed text and the caller's source is stored beside it
    // unwrapped, so a later layout can start from the source again.
    const std::optional<TextElement> laidOut =
        TextElement::make(layout.displayText, source, payload->fontSize(), payload->fontFamily(),
                          payload->textAlign(), payload->verticalAlign(), payload->lineHeight(),
                          payload->containerID(), *baseline, mode.isIntrinsic(), payload->extraProperties());
    if (!laidOut)
        return std::unexpected(TextAutosizeError::invalidPayload);
    const ElementGeometry geometry =
        VANTIRO_TRY(resizeKeepingAnchor(element.common().geometry, layout.frame.width().value(),
                                        layout.frame.height().value(), layout.anchor.x, layout.anchor.y));
    // In transient mode the given providers are not used, so repeated derivations during an edit
    // draw nothing from them.
    Element derived = VANTIRO_TRY(ElementEdits::applyingTextMetrics(
        element, *laidOut, geometry,
        metadata == TextMutationMetadata::transient ? BoundTextEdit::stampKeepingProviders(element)
                                                    : providers));
    // A text typed or pasted past the coordinates a document holds could not be saved: the edit is refused
    // before it reaches the store.
    if (StorableRange::leaves(&element, derived))
        return std::unexpected(ElementMutationError::outsideStorableRange);
    // Copied before the next line moves the layout away; the derivation needs both.
    TextLayout presentation = layout;
    return TextEditDerivation{std::move(derived), std::move(layout), std::move(presentation), std::nullopt};
}

std::expected<Element, TextAutosizeDerivationError>
autosizedElement(const Element& element, const std::string& source, TextEditMode mode,
                 TextMutationMetadata metadata, const TextLayoutProducing& engine,
                 const ElementProviders& providers) {
    return VANTIRO_TRY(derive(element, source, mode, metadata, engine, providers)).element;
}

std::expected<ElementGeometry, TextAutosizeError> resizeKeepingAnchor(const ElementGeometry& geometry,
                                                                      double width, double height,
                                                                      double anchorX, double anchorY) {
    const auto invalid = std::unexpected(TextAutosizeError::invalidGeometry);
    const std::optional<ElementTransform> transform = ElementTransform::make(geometry.frame, geometry.angle);
    if (!transform)
        return invalid;
    // Fractions of the old box become a point in its local frame: (0.5, 0) on a 100 by 40 box is
    // (50, 0), the middle of the top edge.
    const std::optional<Point> localAnchor =
        Point::make(anchorX * geometry.frame.width().value(), anchorY * geometry.frame.height().value());
    if (!localAnchor)
        return invalid;
    const std::optional<Point> anchor = transform->toWorld(*localAnchor);
    if (!anchor)
        return invalid;
    // Offset from the new centre to the anchor, before rotation. For a new size of 160 by 60 and
    // anchor (0.5, 0) it is (0, -30).
    const double dx = width * (anchorX - 0.5);
    const double dy = height * (anchorY - 0.5);
    const double theta = geometry.angle.radians().value();
    const double cosine = std::cos(theta);
    const double sine = std::sin(theta);
    // Turns the offset by the box's angle and steps back from the fixed point. With angle 0 and
    // the anchor at (60, 20), the centre is (60, 50) and the frame runs from y 20 to 80, its top
    // edge unmoved. Without the turn, a rotated text would drift as it grows.
    const std::optional<Point> center = Point::make(anchor->x.value() - (dx * cosine - dy * sine),
                                                    anchor->y.value() - (dx * sine + dy * cosine));
    if (!center)
        return invalid;
    const std::optional<Size> size = Size::make(width, height);
    if (!size)
        return invalid;
    const std::optional<Rect> frame = Rect::centered(*center, *size);
    if (!frame)
        return invalid;
    return ElementGeometry{*frame, geometry.angle};
}

} // namespace TextAutosizePolicy

} // namespace vantiro
