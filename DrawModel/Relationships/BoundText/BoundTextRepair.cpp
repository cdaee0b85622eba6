/*
 * Puts a label back where its container wants it, by turning both elements of a pair into plain
 * descriptions, asking the label geometry for an origin and angle, and replacing the label's
 * geometry only if something differs. The overloads of placeLabel differ in what they know: with
 * the former pair, a label on an arrow without exactly two points first has its frame carried
 * along with the arrow. All of them end in one shared step, which compares and writes. An empty
 * result means there is nothing to change, while an error comes only from the mutation itself.
 */
#include "DrawModel/Relationships/BoundText/BoundTextRepair.hpp"

#include "DrawModel/Element/Edits/CommonEdits.hpp"
#include "DrawModel/Relationships/BoundText/BoundTextGeometry.hpp"
#include "Platform/Expected.hpp"

#include <algorithm>

namespace vantiro {

namespace BoundTextRepair {

// Looks at the element's own fields and at no scene, so true is only a possibility: the link may
// still turn out to be one-sided.
bool mayBeInLabelPair(const Element& changed) {
    if (const TextElement* text = changed.kind().asText(); text != nullptr && text->containerID())
        return true;
    const auto& bound = changed.common().relationships.boundElements;
    return bound && std::ranges::any_of(*bound, BoundTextLink::isTextEntry);
}

namespace {

std::expected<std::optional<Element>, ElementMutationError>
placeDescribed(const LabelPair& pair, const BoundTextContainer& container, const BoundTextLabel& label,
               const ClockProvider& clock, const RandomProvider& random) {
    const std::optional<BoundTextPlacement> placement = BoundTextGeometry::placement(container, label);
    if (!placement)
        return std::nullopt;
    // The new frame takes its size from the element, not from the description, so placing can move
    // and turn a label but cannot resize it.
    const ElementGeometry& current = pair.label.common().geometry;
    const std::optional<Rect> frame = Rect::make(placement->origin, current.frame.size());
    if (!frame)
        return std::nullopt;
    // Plain floating-point comparison: 0 and -0 count as the same place.
    const bool inPlace = current.frame.minX().value() == frame->minX().value() &&
                         current.frame.minY().value() == frame->minY().value() &&
                         current.frame.maxX().value() == frame->maxX().value() &&
                         current.frame.maxY().value() == frame->maxY().value() &&
                         current.angle.radians().value() == placement->angle.radians().value();
    // Leaving before the mutation keeps the clock and the random source untouched, so repairing a
    // label that is already placed yields no new element.
    if (inPlace)
        return std::nullopt;
    Element placed = VANTIRO_TRY(ElementMutation::replaceGeometry(
        pair.label, ElementGeometry{*frame, placement->angle}, clock, random));
    return placed;
}

} // namespace

std::expected<std::optional<Element>, ElementMutationError>
placeLabel(const LabelPair& pair, const ClockProvider& clock, const RandomProvider& random) {
    const std::optional<BoundTextContainer> container = BoundTextContainer::from(pair.container);
    if (!container)
        return std::nullopt;
    const std::optional<BoundTextLabel> label = BoundTextLabel::from(pair.label);
    if (!label)
        return std::nullopt;
    return placeDescribed(pair, *container, *label, clock, random);
}

std::expected<std::optional<Element>, ElementMutationError> placeLabel(const LabelPair& pair,
                                                                       const LabelPair& former,
                                                                       const ClockProvider& clock,
                                                                       const RandomProvider& random) {
    const std::optional<BoundTextContainer> container = BoundTextContainer::from(pair.container);
    if (!container)
        return std::nullopt;
    std::optional<BoundTextLabel> label = BoundTextLabel::from(pair.label);
    if (!label)
        return std::nullopt;
    // Only a label that keeps its own centre, on an arrow without a single midpoint, has a place to follow.
    if (container->kind != BoundTextContainerKind::arrow || container->localPoints.size() == 2)
        return placeDescribed(pair, *container, *label, clock, random);
    // Both former descriptions are needed: the arrow's change is measured from its former state,
    // and the label's former frame is what gets carried through that change.
    const std::optional<BoundTextContainer> formerContainer = BoundTextContainer::from(former.container);
    const std::optional<BoundTextLabel> formerLabel = BoundTextLabel::from(former.label);
    if (formerContainer && formerLabel && formerLabel->frame) {
        // If an arrow's unrotated frame widens from 100 to 200, a label centre 20 right of the
        // frame's centre ends 40 right of it. Without a followed frame the label keeps its present
        // one and stays centred there.
        if (const std::optional<Rect> followed =
                BoundTextGeometry::followedFrame(*formerLabel->frame, *formerContainer, *container))
            label->frame = *followed;
    }
    return placeDescribed(pair, *container, *label, clock, random);
}

std::expected<std::optional<Element>, ElementMutationError> placeLabel(const LabelPair& pair,
                                                                       const ElementProviders& providers) {
    return placeLabel(pair, providers.clock, providers.random);
}

} // namespace BoundTextRepair

} // namespace vantiro
