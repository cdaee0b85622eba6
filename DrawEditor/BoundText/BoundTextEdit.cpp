/*
 * Lays out the text of a label bound to a container, and creates such labels and the links to
 * them. layout measures the text at the container's usable width, grows the container if the label
 * is too tall, places the label in the resulting container and lays it out again in its final
 * frame. Nothing is written to a store: the edited label and the grown container, if there is one,
 * are returned for the caller to apply. A new label needs both makeBoundText, which names the
 * container in the label, and containerLinkingLabel, which names the label in the container.
 */
#include "DrawEditor/BoundText/BoundTextEdit.hpp"

#include "DrawEditor/BoundText/LinearPathMiddle.hpp"
#include "DrawEditor/Defaults/StyleColor.hpp"
#include "DrawGeometry/Finite.hpp"
#include "DrawModel/Element/Edits/CommonEdits.hpp"
#include "DrawModel/Element/Factory/ElementFactory.hpp"
#include "DrawModel/Relationships/BoundText/BoundTextContainer.hpp"
#include "DrawModel/Relationships/BoundText/BoundTextGeometry.hpp"
#include "DrawModel/Relationships/BoundText/BoundTextLabel.hpp"
#include "Platform/Expected.hpp"

#include <algorithm>

namespace vantiro {

namespace BoundTextEdit {

namespace {

// The container grown to the height the label needs; none when it need not or cannot grow (lines and
// arrows have no needed height; a step that is not finite skips the growth).
std::optional<ElementGeometry> grownContainerGeometry(const Element& container, const BoundTextLabel& label,
                                                      BoundTextResizeAnchor anchor) {
    const std::optional<BoundTextContainer> description = BoundTextContainer::from(container);
    if (!description)
        return std::nullopt;
    const std::optional<BoundTextUsableExtent> extent = BoundTextGeometry::usableExtent(*description, label);
    if (!extent)
        return std::nullopt;
    const Scalar labelHeight = label.size.height();
    // A label exactly as tall as the usable height still fits and causes no growth.
    if (!(labelHeight.value() > extent->height.value()))
        return std::nullopt;
    const std::optional<Scalar> needed =
        BoundTextGeometry::containerDimension(labelHeight, description->kind);
    if (!needed)
        return std::nullopt;
    const Rect& frame = container.common().geometry.frame;
    // Growth only: a frame that already has the needed height is left alone, so the container
    // never shrinks here.
    if (!(frame.height().value() < needed->value()))
        return std::nullopt;
    const std::optional<Scalar> delta = Scalar::make(needed->value() - frame.height().value());
    if (!delta)
        return std::nullopt;
    // The part of the growth that goes above the old top edge; the rest goes below. With top 100,
    // height 40 and 60 needed, delta is 20: a shift of 10 gives top 90 and bottom 150, and a shift
    // of 0 keeps the top at 100.
    const std::optional<Scalar> shift = share(anchor, *delta);
    if (!shift)
        return std::nullopt;
    // The width is left unchanged, as the text has already been wrapped to the width it allows.
    const std::optional<Rect> grown = Rect::make(frame.minX().value(), frame.minY().value() - shift->value(),
                                                 frame.width().value(), needed->value());
    if (!grown)
        return std::nullopt;
    return ElementGeometry{*grown, container.common().geometry.angle};
}

bool holdsLabel(const Element& container) {
    return !container.common().isDeleted && BoundTextContainer::from(container).has_value();
}

} // namespace

// Providers that hand back the element's own identifier, update time and nonce, so an edit made
// through them draws no new values. They return the same identifier on every call and so suit
// edits of this one element, not the creation of others.
ElementProviders stampKeepingProviders(const Element& element) {
    const ElementCommon& common = element.common();
    return ElementProviders{ElementIDProvider([id = common.id] { return id; }),
                            ClockProvider([updated = common.updated] { return updated; }),
                            RandomProvider([nonce = common.versionNonce] { return nonce; })};
}

// None when either element cannot be read as its half of the pair, or when the container leaves no
// positive width for text.
std::optional<double> usableWidth(const Element& container, const Element& label) {
    const std::optional<BoundTextContainer> description = BoundTextContainer::from(container);
    const std::optional<BoundTextLabel> measured = BoundTextLabel::from(label);
    if (!description || !measured)
        return std::nullopt;
    const std::optional<BoundTextUsableExtent> extent =
        BoundTextGeometry::usableExtent(*description, *measured);
    if (!extent || !(extent->width.value() > 0.0))
        return std::nullopt;
    return extent->width.value();
}

// Each step uses the result of the one before, so the order matters: measure, grow, place, lay out
// again. Any failure returns an error and neither changed element.
std::expected<TextEditDerivation, BoundTextEditError>
layout(const Element& label, const Element& container, const std::string& text, BoundTextResizeAnchor anchor,
       bool keepsStamps, const TextLayoutProducing& engine, const ElementProviders& providers) {
    const TextElement* payload = label.kind().asText();
    if (payload == nullptr || !holdsLabel(container))
        return std::unexpected(BoundTextEditErrorKind::notABoundPair);
    const std::optional<double> width = usableWidth(container, label);
    if (!width)
        return std::unexpected(BoundTextEditErrorKind::noUsableWidth);

    // Height and line breaks are not known yet; only the width is imposed. Font, size, line height
    // and alignment come from the label as it stands, while the text is the new one.
    TextLayout measuring = engine.layout(TextLayoutRequest::constrained(
        *width, text, payload->fontFamily(), payload->fontSize().value(), payload->lineHeight().value(),
        payload->textAlign(), payload->verticalAlign()));
    // The baseline is stored in the text element below, so a layout without a finite, positive one
    // is refused here.
    const std::optional<Scalar> baseline = Scalar::make(measuring.finalBaseline);
    if (!measuring.isLaidOut() || !baseline || !(baseline->value() > 0.0))
        return std::unexpected(BoundTextEditErrorKind::layoutFailed);

    // Both strings are kept: the one the layout produced for display and the text as it was passed
    // in. The container link and the extra properties are carried over, since the payload is built
    // anew.
    const std::optional<TextElement> laidOut =
        TextElement::make(measuring.displayText, text, payload->fontSize(), payload->fontFamily(),
                          payload->textAlign(), payload->verticalAlign(), payload->lineHeight(),
                          payload->containerID(), *baseline, true, payload->extraProperties());
    if (!laidOut)
        return std::unexpected(BoundTextEditErrorKind::invalidPayload);
    const std::optional<Size> size = Size::make(measuring.measuredWidth, measuring.frame.height().value());
    if (!size)
        return std::unexpected(BoundTextEditErrorKind::invalidGeometry);
    // Where the label stands now: a bent arrow keeps its label centred there.
    const BoundTextLabel placed{*size, payload->fontSize(), payload->textAlign(), payload->verticalAlign(),
                                label.common().geometry.frame};

    // Stays empty when the container is tall enough, which tells the caller that only the label
    // changed.
    std::optional<Element> grown;
    if (const std::optional<ElementGeometry> geometry = grownContainerGeometry(container, placed, anchor)) {
        // The container is stamped by the same rule as the label further down, so one derivation
        // never mixes kept and fresh stamps.
        grown = VANTIRO_TRY(ElementEdits::replacingGeometry(
            container, *geometry, keepsStamps ? stampKeepingProviders(container) : providers));
    }
    const Element& holder = grown ? *grown : container;

    // Read again from the holder, because growth may have changed its top and height. Placing the
    // label by the old frame would centre it in a box that no longer exists.
    const std::optional<BoundTextContainer> description = BoundTextContainer::from(holder);
    if (!description)
        return std::unexpected(BoundTextEditErrorKind::invalidGeometry);
    const std::optional<BoundTextPlacement> placement = BoundTextGeometry::placement(*description, placed);
    if (!placement)
        return std::unexpected(BoundTextEditErrorKind::invalidGeometry);
    const std::optional<Rect> frame = Rect::make(placement->origin, *size);
    if (!frame)
        return std::unexpected(BoundTextEditErrorKind::invalidGeometry);

    // Text and geometry are replaced in a single edit; the angle comes from the placement and not
    // from the label's former geometry.
    Element element = VANTIRO_TRY(
        ElementEdits::applyingTextMetrics(label, *laidOut, ElementGeometry{*frame, placement->angle},
                                          keepsStamps ? stampKeepingProviders(label) : providers));
    // The second pass takes its values from the stored payload and the final frame, so the
    // presentation shows what the returned element holds. The first pass was made before the label
    // had a position.
    TextLayout presentation = engine.layout(TextLayoutRequest::storedFrame(
        laidOut->text(), *frame, laidOut->fontFamily(), laidOut->fontSize().value(),
        laidOut->lineHeight().value(), laidOut->baseline().value(), laidOut->textAlign(),
        laidOut->verticalAlign()));
    if (!presentation.isLaidOut())
        return std::unexpected(BoundTextEditErrorKind::layoutFailed);
    return TextEditDerivation{std::move(element), std::move(measuring), std::move(presentation),
                              std::move(grown)};
}

// The label takes the container's stroke colour so that the two match, and everything else from
// the text defaults. A transparent stroke would make the text invisible, so the default text
// colour replaces it. A stored colour that cannot be parsed is passed on as it is.
ElementStyle labelStyle(const Element& container, const DrawingDefaults& defaults) {
    const ElementStyle start = defaults.textStyle();
    const std::string& stored = container.common().style.strokeColor().rawValue;
    const std::optional<StyleColor> parsed = StyleColor::fromStoredString(stored);
    const ColorString stroke{parsed && parsed->isTransparent() ? defaults.textColor.hexString() : stored};
    const std::optional<ElementStyle> style =
        ElementStyle::make(stroke, start.backgroundColor(), start.fillStyle(), start.strokeWidth(),
                           start.strokeStyle(), start.roughness(), start.roundness(), start.opacity());
    // If the combined style cannot be formed, the plain text defaults are used whole, without the
    // container's colour.
    return style.value_or(start);
}

namespace {

// An empty frame where a new label starts: at the middle of a bent arrow's drawn path, which is where it
// stays; at the origin for every other container, which places the label by its own rules.
std::optional<Rect> newLabelFrame(const Element& container) {
    const std::optional<BoundTextContainer> description = BoundTextContainer::from(container);
    // An arrow with exactly two points is straight and takes the origin like the other containers.
    // An arrow with more points also ends up there when no middle can be found.
    if (description && description->kind == BoundTextContainerKind::arrow &&
        description->localPoints.size() != 2) {
        if (const std::optional<Point> middle = LinearPathMiddle::of(container))
            return Rect::make(middle->x.value(), middle->y.value(), 0, 0);
    }
    return Rect::make(0, 0, 0, 0);
}

} // namespace

// The label starts with empty text, a zero baseline and an empty frame; layout later supplies real
// metrics. The container itself is not changed.
std::expected<Element, BoundTextEditError>
makeBoundText(const Element& container, const DrawingDefaults& defaults, const ElementProviders& providers) {
    const std::optional<Rect> zero = newLabelFrame(container);
    const std::optional<Scalar> fontSize = Scalar::make(DrawingOptions::fontSize(defaults.textSize));
    if (!zero || !fontSize)
        return std::unexpected(BoundTextEditErrorKind::invalidGeometry);
    ElementFactory::TextContent content{
        .frame = *zero,
        .text = "",
        .originalText = std::string(),
        .fontSize = *fontSize,
        .fontFamily = OpenInteger{DrawingOptions::fontFamily(defaults.textFont)},
        .textAlign = TextAlign(TextAlign::Kind::center),
        .verticalAlign = VerticalAlign(VerticalAlign::Kind::middle),
        .lineHeight = std::nullopt,
        .containerID = container.id(),
        .baseline = Scalar::zero(),
        .autoResize = true,
        .extraProperties = JSONObject(),
    };
    ElementFactoryOptions options;
    options.style = labelStyle(container, defaults);
    return VANTIRO_TRY(ElementFactory(providers).makeText(content, options));
}

std::expected<Element, ElementMutationError>
containerLinkingLabel(const Element& container, const ElementID& label, const ElementProviders& providers) {
    // Works on a copy of the relationships, and a container without a list is treated as having an
    // empty one.
    ElementRelationships relationships = container.common().relationships;
    std::vector<BoundElement> bound = relationships.boundElements.value_or(std::vector<BoundElement>{});
    // Linking twice adds no second entry, and the container comes back unedited, without drawing
    // on the providers.
    if (std::ranges::any_of(bound, [&](const BoundElement& entry) { return entry.id == label; }))
        return container;
    bound.push_back(BoundElement{label, OpenString{"text"}, JSONObject()});
    relationships.boundElements = std::move(bound);
    return ElementEdits::replacingRelationships(container, std::move(relationships), providers);
}

std::expected<Element, ElementMutationError>
containerUnlinkingLabel(const Element& container, const ElementID& label, const ElementProviders& providers) {
    ElementRelationships relationships = container.common().relationships;
    if (!relationships.boundElements)
        return container;
    // Removes every entry with this identifier, whatever its type. When the last one goes, the
    // list stays present but empty.
    const auto removed = std::erase_if(*relationships.boundElements,
                                       [&](const BoundElement& entry) { return entry.id == label; });
    // Nothing was linked, so the container is returned as it is and gets no new stamps.
    if (removed == 0)
        return container;
    return ElementEdits::replacingRelationships(container, std::move(relationships), providers);
}

} // namespace BoundTextEdit

} // namespace vantiro
