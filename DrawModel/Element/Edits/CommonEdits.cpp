/*
 * Makes the edits that several kinds of element share: moving, turning, restyling, reordering,
 * deleting, and replacing relationships, geometry or text layout. The usual path refuses
 * unsupported elements, copies the common record, changes the copy and hands it with the clock and
 * the random provider to VersionRule, which yields the new element. The element passed in is not
 * modified. ElementEdits takes the providers as one bundle and in part just forwards to
 * ElementMutation, which takes them singly. Equivalence of two elements is also decided here,
 * leaving version data aside.
 */
#include "DrawModel/Element/Edits/CommonEdits.hpp"

#include "DrawModel/Element/Edits/FreeDrawEdits.hpp"
#include "DrawModel/Element/Edits/KindChecks.hpp"
#include "DrawModel/Element/Edits/VersionRule.hpp"
#include "Platform/Expected.hpp"
#include "Platform/Unicode/Unicode.hpp"

namespace vantiro {

using detail::KindChecks::isUnsupported;

namespace {

// An angle without a normalised form is reported as invalidDerivedGeometry. Callers put both the
// new and the held angle through this, so that they compare like with like.
std::expected<Angle, ElementMutationError> normalizedAngle(Angle angle) {
    const std::optional<Angle> normalized = angle.normalized();
    if (!normalized)
        return std::unexpected(ElementMutationError::invalidDerivedGeometry);
    return *normalized;
}

// Two absent texts are the same, but an absent and an empty one are not. Canonical equality
// ignores how characters are composed: an e with an acute accent matches whether it is stored as
// one code point or as two.
bool sameText(const std::optional<std::string>& a, const std::optional<std::string>& b) {
    return a.has_value() == b.has_value() && (!a || Unicode::canonicallyEqual(*a, *b));
}

} // namespace

namespace ElementEdits {

std::expected<Element, ElementMutationError> translated(const Element& element, Vector by,
                                                        const ElementProviders& providers) {
    if (isUnsupported(element))
        return std::unexpected(ElementMutationError::unsupportedElement);
    const Rect& frame = element.common().geometry.frame;
    // The maximum corner is recomputed from the new origin and the old size, and must stay finite too.
    const std::optional<Point> origin =
        Point::make(frame.minX().value() + by.dx.value(), frame.minY().value() + by.dy.value());
    if (!origin)
        return std::unexpected(ElementMutationError::invalidDerivedGeometry);
    // The size is carried over as held, so repeated moves cannot change it. An offset can also
    // vanish in rounding: 1'000'000 plus 1e-12 is still 1'000'000, and the element then comes back
    // as it was.
    const std::optional<Rect> moved = Rect::make(*origin, frame.size());
    if (!moved)
        return std::unexpected(ElementMutationError::invalidDerivedGeometry);
    // Only the frame differs, so comparing it decides what comparing the whole common record would.
    if (*moved == frame)
        return element;
    ElementCommon candidate = element.common();
    candidate.geometry.frame = *moved;
    // The frame is known to differ by now, so this goes to raise and not to settle.
    return detail::VersionRule::raise(element, std::move(candidate), providers.clock, providers.random);
}

std::expected<Element, ElementMutationError> rotated(const Element& element, Angle to,
                                                     const ElementProviders& providers) {
    if (isUnsupported(element))
        return std::unexpected(ElementMutationError::unsupportedElement);
    const Angle next = VANTIRO_TRY(normalizedAngle(to));
    const Angle current = VANTIRO_TRY(normalizedAngle(element.common().geometry.angle));
    // Returns the element with its version data untouched. A held angle that is not in normalised
    // form stays as it is in that case.
    if (next == current)
        return element;
    ElementCommon candidate = element.common();
    // The normalised angle is stored, not the one the caller passed.
    candidate.geometry.angle = next;
    return detail::VersionRule::settle(element, std::move(candidate), providers.clock, providers.random);
}

std::expected<Element, ElementMutationError> repositioned(const Element& element, Point center, Angle angle,
                                                          const ElementProviders& providers) {
    if (isUnsupported(element))
        return std::unexpected(ElementMutationError::unsupportedElement);
    const Angle next = VANTIRO_TRY(normalizedAngle(angle));
    const Angle current = VANTIRO_TRY(normalizedAngle(element.common().geometry.angle));
    const Rect& frame = element.common().geometry.frame;
    // The size is kept and the origin follows from the centre: a 40 by 20 frame centred on (100,
    // 100) starts at (80, 90).
    const std::optional<Rect> centered = Rect::centered(center, frame.size());
    if (!centered)
        return std::unexpected(ElementMutationError::invalidDerivedGeometry);
    // Both parts must match before the edit counts as no change; a new position alone or a new
    // angle alone is enough to go on.
    if (next == current && *centered == frame)
        return element;
    ElementCommon candidate = element.common();
    // Frame and angle are replaced together, so a move with a turn is one edit and not two. A move
    // alone also writes the angle in its normalised form.
    candidate.geometry = ElementGeometry{*centered, next};
    return detail::VersionRule::settle(element, std::move(candidate), providers.clock, providers.random);
}

std::expected<Element, ElementMutationError> replacingRelationships(const Element& element,
                                                                    ElementRelationships relationships,
                                                                    const ElementProviders& providers) {
    return ElementMutation::replaceRelationships(element, std::move(relationships), providers.clock,
                                                 providers.random);
}

std::expected<Element, ElementMutationError>
replacingGeometry(const Element& element, ElementGeometry geometry, const ElementProviders& providers) {
    return ElementMutation::replaceGeometry(element, geometry, providers.clock, providers.random);
}

std::expected<Element, ElementMutationError> replacingStyle(const Element& element, ElementStyle style,
                                                            const ElementProviders& providers) {
    if (isUnsupported(element))
        return std::unexpected(ElementMutationError::unsupportedElement);
    ElementCommon candidate = element.common();
    // The style is replaced as a whole and not compared here, so settle receives the candidate
    // even when the new style equals the old one.
    candidate.style = std::move(style);
    return detail::VersionRule::settle(element, std::move(candidate), providers.clock, providers.random);
}

std::expected<Element, ElementMutationError> applyingTextMetrics(const Element& element,
                                                                 const TextElement& metrics,
                                                                 std::optional<ElementGeometry> geometry,
                                                                 const ElementProviders& providers) {
    if (isUnsupported(element))
        return std::unexpected(ElementMutationError::unsupportedElement);
    // An unsupported element has been refused with its own error above, so incompatibleKind here
    // means a supported element that is not text.
    const TextElement* current = element.kind().asText();
    if (!current)
        return std::unexpected(ElementMutationError::incompatibleKind);
    // The payload's unknown keys belong to the stored element, not to the layout that measured it.
    std::optional<TextElement> payload = TextElement::make(
        metrics.text(), metrics.originalText(), metrics.fontSize(), metrics.fontFamily(), metrics.textAlign(),
        metrics.verticalAlign(), metrics.lineHeight(), metrics.containerID(), metrics.baseline(),
        metrics.autoResize(), current->extraProperties());
    if (!payload)
        return std::unexpected(ElementMutationError::invalidDerivedGeometry);
    // The common record comes from the element, never from the metrics. Without a geometry the
    // frame and angle stay as held; with one, both are replaced.
    ElementCommon candidate = element.common();
    if (geometry)
        candidate.geometry = *geometry;
    // The new payload and the new geometry go through a single settle call, so the text and its
    // frame cannot end up in different versions.
    return detail::VersionRule::settle(element, std::move(candidate), ElementKind::text(std::move(*payload)),
                                       providers.clock, providers.random);
}

std::expected<Element, ElementMutationError> reindexed(const Element& element, FractionalIndex to,
                                                       const ElementProviders& providers) {
    return ElementMutation::reindex(element, std::move(to), providers.clock, providers.random);
}

std::expected<Element, ElementMutationError> markedDeleted(const Element& element, bool isDeleted,
                                                           const ElementProviders& providers) {
    return ElementMutation::setDeleted(element, isDeleted, providers.clock, providers.random);
}

bool isEquivalent(const Element& element, const Element& to) {
    // Left out of the comparison are version, versionNonce and updated: the same content at
    // version 5 and at version 7 is equivalent. A field added to ElementCommon has to be added
    // below too, or a difference in it goes unnoticed.
    const ElementCommon& a = element.common();
    const ElementCommon& b = to.common();
    // Plain numbers before text, and shared common fields are not compared at all.
    return (&a == &b || (a.geometry == b.geometry && a.seed == b.seed && a.locked == b.locked &&
                         a.isDeleted == b.isDeleted && a.id == b.id && a.index == b.index &&
                         a.style == b.style && a.relationships == b.relationships &&
                         a.customData == b.customData && sameText(a.link, b.link))) &&
           // Recorded states usually share their payload with the element in place; a long ink stroke
           // is not walked again then.
           (&element.kind() == &to.kind() || element.kind() == to.kind()) &&
           element.extraProperties() == to.extraProperties();
}

} // namespace ElementEdits

namespace ElementMutation {

std::expected<Element, ElementMutationError> replaceRelationships(const Element& element,
                                                                  ElementRelationships relationships,
                                                                  const ClockProvider& clock,
                                                                  const RandomProvider& random) {
    if (isUnsupported(element))
        return std::unexpected(ElementMutationError::unsupportedElement);
    // The whole record is replaced, so the caller must pass on the groups, frame and bound
    // elements that are to stay.
    ElementCommon candidate = element.common();
    candidate.relationships = std::move(relationships);
    return detail::VersionRule::settle(element, std::move(candidate), clock, random);
}

std::expected<Element, ElementMutationError> replaceGeometry(const Element& element, ElementGeometry geometry,
                                                             const ClockProvider& clock,
                                                             const RandomProvider& random) {
    if (isUnsupported(element))
        return std::unexpected(ElementMutationError::unsupportedElement);
    // A line is refused because this edit carries a frame and an angle but no points. Ink goes to
    // its own routine and returns from there. The remaining kinds, text included, take the new
    // geometry with their payload unchanged.
    switch (element.kind().which()) {
    case ElementKind::Case::linear:
        return std::unexpected(ElementMutationError::incompatibleKind);
    case ElementKind::Case::freeDraw:
        return replaceFreeDrawGeometry(element, geometry, clock, random);
    default:
        break;
    }
    ElementCommon candidate = element.common();
    candidate.geometry = geometry;
    return detail::VersionRule::settle(element, std::move(candidate), clock, random);
}

std::expected<Element, ElementMutationError> reindex(const Element& element, FractionalIndex to,
                                                     const ClockProvider& clock,
                                                     const RandomProvider& random) {
    const ElementCommon& common = element.common();
    // The same key returns the element as it is, with neither clock nor random provider used. An
    // element that has no index yet takes the new one in every case.
    if (common.index && *common.index == to)
        return element;
    ElementCommon candidate = common;
    candidate.index = std::move(to);
    // Unlike the other edits, this one accepts an unsupported element, which can thus still be
    // given a place in the order. It bypasses VersionRule, so its version data stays as it was.
    if (isUnsupported(element))
        return element.withCommon(std::move(candidate));
    return detail::VersionRule::raise(element, std::move(candidate), clock, random);
}

std::expected<Element, ElementMutationError>
setDeleted(const Element& element, bool isDeleted, const ClockProvider& clock, const RandomProvider& random) {
    if (isUnsupported(element))
        return std::unexpected(ElementMutationError::unsupportedElement);
    // Only the flag changes. Geometry, payload and links stay in the element, so setting it back
    // to false restores the same content.
    ElementCommon candidate = element.common();
    candidate.isDeleted = isDeleted;
    return detail::VersionRule::settle(element, std::move(candidate), clock, random);
}

} // namespace ElementMutation

} // namespace vantiro
