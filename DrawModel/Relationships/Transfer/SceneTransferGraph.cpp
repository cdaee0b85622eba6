/*
 * Copies elements under new identifiers in two steps. First identities walks the whole element
 * list and builds the maps from old to new identifiers; then remap copies one element at a time
 * and rewrites its references through those maps. The maps have to be complete before the first
 * copy is made, because an element may refer to one that comes later in the list, and a reference
 * without an entry is dropped rather than reported. Only the element being copied must have an
 * entry of its own.
 */
#include "DrawModel/Relationships/Transfer/SceneTransferGraph.hpp"

#include "DrawGeometry/Point.hpp"
#include "DrawGeometry/Rect.hpp"
#include "Platform/Expected.hpp"

#include <utility>
#include <vector>

namespace vantiro {

namespace {

// The frame's origin moved by the translation, its size kept.
std::optional<Rect> movedRect(const Rect& rect, Vector translation) {
    // Two finite coordinates can add up to a value that is not finite, so the moved origin goes
    // through the checked Point::make again.
    const std::optional<Point> origin = Point::make(rect.minX().value() + translation.dx.value(),
                                                    rect.minY().value() + translation.dy.value());
    if (!origin)
        return std::nullopt;
    return Rect::make(*origin, rect.size());
}

ElementRelationships remappedRelationships(const ElementRelationships& relationships,
                                           const SceneTransferIdentities& identities) {
    ElementRelationships remapped;
    remapped.groupIDs.reserve(relationships.groupIDs.size());
    for (const GroupID& group : relationships.groupIDs) {
        // A group without a new identifier is left out and the others keep their order: g1, g2, g3
        // with only g1 and g3 mapped to a and c gives a, c.
        const auto found = identities.groupIDs.find(group);
        if (found != identities.groupIDs.end())
            remapped.groupIDs.push_back(found->second);
    }
    remapped.frameID = identities.mappedElementID(relationships.frameID);
    // An absent list stays absent, while a present list whose entries are all cut becomes an empty
    // list, so the copy keeps that difference.
    if (relationships.boundElements) {
        std::vector<BoundElement> kept;
        kept.reserve(relationships.boundElements->size());
        for (const BoundElement& bound : *relationships.boundElements) {
            const auto found = identities.elementIDs.find(bound.id);
            if (found != identities.elementIDs.end())
                kept.push_back(BoundElement{found->second, bound.type, bound.extraProperties});
        }
        remapped.boundElements = std::move(kept);
    }
    return remapped;
}

std::optional<ElementBinding> remappedBinding(const std::optional<ElementBinding>& binding,
                                              const SceneTransferIdentities& identities) {
    if (!binding)
        return std::nullopt;
    const auto found = identities.elementIDs.find(binding->elementID);
    if (found == identities.elementIDs.end())
        return std::nullopt;
    // Copies the whole binding and changes only the element it names, so the other fields of the
    // binding carry over.
    ElementBinding remapped = *binding;
    remapped.elementID = found->second;
    return remapped;
}

// The payload of the copy, or none where the source payload is kept as it is.
std::expected<std::optional<ElementKind>, SceneTransferError>
remappedKind(const Element& element, const SceneTransferIdentities& identities, Vector translation) {
    const ElementKind& kind = element.kind();
    if (const LinearElement* linear = kind.asLinear()) {
        // The points go in unchanged: the translation reaches a linear element only through its
        // frame, and adding it here would move the copy twice. Each end is remapped separately, so
        // one may stay bound while the other is cut.
        std::optional<LinearElement> payload =
            LinearElement::make(linear->type(), linear->points(), linear->startArrowhead(),
                                linear->endArrowhead(), remappedBinding(linear->startBinding(), identities),
                                remappedBinding(linear->endBinding(), identities),
                                linear->lastCommittedPoint(), linear->extraProperties());
        if (!payload)
            return std::unexpected(SceneTransferError::invalidDetachedPayload(element.id()));
        return ElementKind::linear(std::move(*payload));
    }
    if (const TextElement* text = kind.asText()) {
        // Text whose container is not part of the transfer gets no container and stands alone; the
        // other fields are passed on as they are.
        std::optional<TextElement> payload = TextElement::make(
            text->text(), text->originalText(), text->fontSize(), text->fontFamily(), text->textAlign(),
            text->verticalAlign(), text->lineHeight(), identities.mappedElementID(text->containerID()),
            text->baseline(), text->autoResize(), text->extraProperties());
        if (!payload)
            return std::unexpected(SceneTransferError::invalidDetachedPayload(element.id()));
        return ElementKind::text(std::move(*payload));
    }
    if (const UnsupportedElement* unsupported = kind.asUnsupported()) {
        // Without stored bounds there is nothing to move, so the source payload can serve the
        // copy.
        if (!unsupported->bestEffortBounds)
            return std::nullopt;
        std::optional<Rect> bounds = movedRect(*unsupported->bestEffortBounds, translation);
        if (!bounds)
            return std::unexpected(SceneTransferError::invalidDerivedGeometry(element.id()));
        // These bounds are absolute, unlike linear points, so they take the same translation as
        // the frame.
        UnsupportedElement payload = *unsupported;
        payload.bestEffortBounds = *bounds;
        return ElementKind::unsupported(std::move(payload));
    }
    // Shapes carry no payload, and ink is relative to the frame.
    return std::nullopt;
}

} // namespace

namespace SceneTransferGraph {

std::expected<SceneTransferIdentities, SceneTransferError> identities(std::span<const Element> elements,
                                                                      const ElementProviders& providers) {
    SceneTransferIdentities identities;
    identities.elementIDs.reserve(elements.size());
    for (const Element& element : elements) {
        // Tested before the provider is called, so a repeated identifier keeps its first mapping
        // and draws no second one.
        if (!identities.elementIDs.contains(element.id()))
            identities.elementIDs.emplace(element.id(), providers.ids.makeID());
    }
    // Runs after all elements have their identifiers: A in group g and B in groups g and h draw
    // first for A and B, then for g and h.
    for (const Element& element : elements) {
        for (const GroupID& group : element.common().relationships.groupIDs) {
            if (identities.groupIDs.contains(group))
                continue;
            // Group identifiers come from the same provider as element identifiers, by way of the
            // raw value, and fromRawValue can refuse that value.
            std::optional<GroupID> fresh = GroupID::fromRawValue(providers.ids.makeID().rawValue());
            if (!fresh)
                return std::unexpected(SceneTransferError::identityAllocationFailed());
            identities.groupIDs.emplace(group, std::move(*fresh));
        }
    }
    return identities;
}

std::expected<Element, SceneTransferError> remap(const Element& element,
                                                 const SceneTransferIdentities& identities,
                                                 std::optional<FractionalIndex> index, Vector translation,
                                                 const ClockProvider& clock, const RandomProvider& random) {
    // This check and the frame check below come before any provider call, so failing either draws
    // no random number and reads no clock.
    const auto mapped = identities.elementIDs.find(element.id());
    if (mapped == identities.elementIDs.end())
        return std::unexpected(SceneTransferError::unmappedMember(element.id()));
    const ElementCommon& source = element.common();
    const std::optional<Rect> frame = movedRect(source.geometry.frame, translation);
    if (!frame)
        return std::unexpected(SceneTransferError::invalidDerivedGeometry(element.id()));

    // Starts from the source's common fields, so whatever is not assigned below carries over to
    // the copy.
    ElementCommon common = source;
    common.id = mapped->second;
    common.index = std::move(index);
    common.geometry.frame = *frame;
    // The seed takes the first random number and the nonce the second; swapping the two calls
    // would change the copies that a fixed random sequence produces.
    common.seed = random.nextInt();
    common.version = 1;
    common.versionNonce = random.nextInt();
    common.updated = clock.now();
    common.relationships = remappedRelationships(source.relationships, identities);
    common.isDeleted = false;

    // No payload means that nothing in it had to change; withCommon then keeps the source's
    // payload and replaces only the common fields.
    std::optional<ElementKind> kind = VANTIRO_TRY(remappedKind(element, identities, translation));
    if (kind)
        return Element(std::move(common), std::move(*kind), element.extraProperties());
    return element.withCommon(std::move(common));
}

std::expected<Element, SceneTransferError> remap(const Element& element,
                                                 const SceneTransferIdentities& identities,
                                                 std::optional<FractionalIndex> index, Vector translation,
                                                 const ElementProviders& providers) {
    return remap(element, identities, std::move(index), translation, providers.clock, providers.random);
}

} // namespace SceneTransferGraph

} // namespace vantiro
