/*
 * Plans the detached copy of one element and later places it at an offset. Planning looks up the
 * new identifier, draws fresh version data, then passes relationships and payload through the same
 * identifier map and keeps the result as the base element. Placing moves only the frame of that
 * base, and does so on a copy, so one template can serve a whole drag. The source is only read.
 */
#include "DrawModel/Element/Copy/ElementCopyTemplate.hpp"

#include "DrawGeometry/Finite.hpp"
#include "Platform/Expected.hpp"

#include <utility>
#include <vector>

namespace vantiro {

namespace {

using IDMap = std::unordered_map<ElementID, ElementID>;

// Absent means that the element is not part of the copied set. The identifier is returned as a
// copy, so callers can move it on without touching the map.
std::optional<ElementID> mapped(const IDMap& elementIDMap, const ElementID& id) {
    const auto found = elementIDMap.find(id);
    if (found == elementIDMap.end())
        return std::nullopt;
    return found->second;
}

// Only arrows that are copied too stay attached; a label never follows its container into the copy, so
// "text" entries go with every other type. An empty result is stored as no list at all.
std::optional<std::vector<BoundElement>>
copiedArrowReferences(const std::optional<std::vector<BoundElement>>& source, const IDMap& elementIDMap) {
    if (!source)
        return std::nullopt;
    std::vector<BoundElement> kept;
    // With arrows a and b and a label t in the list, and only a and t in the map, the result holds
    // one entry: the copy of a.
    for (const BoundElement& entry : *source) {
        if (entry.type.rawValue != "arrow")
            continue;
        std::optional<ElementID> copy = mapped(elementIDMap, entry.id);
        if (!copy)
            continue;
        // Only the identifier is rewritten; the type and the extra properties are carried over
        // from the source entry.
        kept.push_back(BoundElement{std::move(*copy), entry.type, entry.extraProperties});
    }
    if (kept.empty())
        return std::nullopt;
    return kept;
}

std::optional<ElementBinding> copiedBinding(const std::optional<ElementBinding>& binding,
                                            const IDMap& elementIDMap) {
    if (!binding)
        return std::nullopt;
    // When the target is not copied, the whole binding goes and that end of the line becomes free.
    // Keeping it would tie the copy to the original target.
    std::optional<ElementID> target = mapped(elementIDMap, binding->elementID);
    if (!target)
        return std::nullopt;
    // Starting from a full copy keeps everything but the target, including the fixed point.
    ElementBinding copy = *binding;
    copy.elementID = std::move(*target);
    return copy;
}

std::expected<ElementKind, ElementCopyError> detachedKind(const ElementKind& kind,
                                                          const IDMap& elementIDMap) {
    switch (kind.which()) {
    case ElementKind::Case::rectangle:
    case ElementKind::Case::ellipse:
    case ElementKind::Case::diamond:
    case ElementKind::Case::triangle:
    case ElementKind::Case::freeDraw:
        // The triangle's marker lives in the custom data, which the copy keeps.
        return kind;
    case ElementKind::Case::text: {
        const TextElement& text = *kind.asText();
        // The nullopt stands where the container identifier goes, so a copied label becomes free
        // text even if its container is copied too. The payload is rebuilt through make, whose
        // refusal is reported as invalidDetachedPayload.
        std::optional<TextElement> free =
            TextElement::make(text.text(), text.originalText(), text.fontSize(), text.fontFamily(),
                              text.textAlign(), text.verticalAlign(), text.lineHeight(), std::nullopt,
                              text.baseline(), text.autoResize(), text.extraProperties());
        if (!free)
            return std::unexpected(ElementCopyError::invalidDetachedPayload());
        return ElementKind::text(std::move(*free));
    }
    case ElementKind::Case::linear: {
        const LinearElement& linear = *kind.asLinear();
        // Points and arrowheads pass through unchanged; just the two bindings go through the map,
        // each on its own, so one end can stay attached while the other is freed.
        std::optional<LinearElement> detached =
            LinearElement::make(linear.type(), linear.points(), linear.startArrowhead(),
                                linear.endArrowhead(), copiedBinding(linear.startBinding(), elementIDMap),
                                copiedBinding(linear.endBinding(), elementIDMap), linear.lastCommittedPoint(),
                                linear.extraProperties());
        if (!detached)
            return std::unexpected(ElementCopyError::invalidDetachedPayload());
        return ElementKind::linear(std::move(*detached));
    }
    case ElementKind::Case::unsupported:
        break;
    }
    return std::unexpected(ElementCopyError::unsupportedElement());
}

} // namespace

std::expected<ElementCopyTemplate, ElementCopyError>
ElementCopyTemplate::make(const Element& source, FractionalIndex index, const IDMap& elementIDMap,
                          const ElementProviders& providers) {
    // This test and the lookup below come before the draws, so a refusal by either uses no random
    // number and no time. An unsupported source that is also missing from the map reports
    // unsupportedElement.
    if (source.kind().which() == ElementKind::Case::unsupported)
        return std::unexpected(ElementCopyError::unsupportedElement());
    std::optional<ElementID> id = mapped(elementIDMap, source.id());
    if (!id)
        return std::unexpected(ElementCopyError::unmappedSource(source.id()));

    // Drawn before anything below can fail, so a failed copy has still used two random numbers and one
    // time reading, in this order.
    const std::int64_t seed = providers.random.nextInt();
    const std::int64_t versionNonce = providers.random.nextInt();
    const std::int64_t updated = providers.clock.now();

    const ElementCommon& from = source.common();
    // Group and frame membership is dropped outright, even when the other members are copied as
    // well; only arrow references go through the map.
    ElementRelationships relationships{
        .groupIDs = {},
        .frameID = std::nullopt,
        .boundElements = copiedArrowReferences(from.relationships.boundElements, elementIDMap),
    };
    ElementKind kind = VANTIRO_TRY(detachedKind(source.kind(), elementIDMap));

    // The identifier and the index are copied here because both are needed again for the template;
    // they are moved only in the return statement. The copy starts at version 1 and is live even
    // if the source was deleted.
    ElementCommon common{
        .id = *id,
        .index = index,
        .geometry = from.geometry,
        .style = from.style,
        .seed = seed,
        .version = 1,
        .versionNonce = versionNonce,
        .updated = updated,
        .relationships = std::move(relationships),
        .customData = from.customData,
        .link = from.link,
        .locked = from.locked,
        .isDeleted = false,
    };
    Element base(std::move(common), std::move(kind), source.extraProperties());
    return ElementCopyTemplate{source.id(), std::move(*id), std::move(index), std::move(base)};
}

std::expected<Element, ElementCopyError> ElementCopyTemplate::element(Vector offsetBy) const {
    const Rect& frame = base.common().geometry.frame;
    const auto failure = [] { return std::unexpected(ElementCopyError::invalidDerivedGeometry()); };
    // The frame's far corner is computed along with its new origin because both must be finite: an
    // x and a width of 1e308 each are fine alone, but their sum is infinite.
    const double x = offsetBy.dx.value() + frame.minX().value();
    if (!Finite::isFinite(x))
        return failure();
    const double y = offsetBy.dy.value() + frame.minY().value();
    const double maxX = x + frame.width().value();
    const double maxY = y + frame.height().value();
    if (!Finite::isFinite(y) || !Finite::isFinite(maxX) || !Finite::isFinite(maxY))
        return failure();
    // The tests above have shown x and y to be finite, which is what VANTIRO_MUST relies on; they
    // have to stay ahead of this line.
    const std::optional<Rect> moved = Rect::make(VANTIRO_MUST(Point::make(x, y)), frame.size());
    if (!moved)
        return failure();
    // Works on a copy, so base stays at the source's position and offsets do not add up: from x =
    // 100, offsets of 5 and then 12 give 105 and 112, not 117.
    ElementCommon common = base.common();
    common.geometry.frame = *moved;
    return base.withCommon(std::move(common));
}

} // namespace vantiro
