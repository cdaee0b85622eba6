/*
 * Turns an edited copy of an element's record into a finished element or a version error. The
 * settle functions compare the candidate with the element first and stop when nothing differs,
 * while the raise functions skip that test. Both then have stamp overwrite the candidate's three
 * version fields, and build a new element that shares the untouched parts.
 */
#include "DrawModel/Element/Edits/VersionRule.hpp"

#include <cstdint>
#include <limits>

namespace vantiro {

namespace {

// Stamps the candidate where it lies, so the ~500-byte record is built once and then only moved into its
// shared storage. False, with nothing drawn, when the version cannot rise; otherwise the nonce is always
// drawn before the time is read.
bool stamp(const Element& element, ElementCommon& candidate, const ClockProvider& clock,
           const RandomProvider& random) {
    // Counted from the element, not from the candidate, whose own version is overwritten: an
    // element at 7 gives 8.
    const std::int64_t version = element.common().version;
    if (version == std::numeric_limits<std::int64_t>::max())
        return false;
    candidate.version = version + 1;
    candidate.versionNonce = random.nextInt();
    candidate.updated = clock.now();
    return true;
}

} // namespace

namespace detail {

namespace VersionRule {

std::expected<Element, ElementMutationError> settle(const Element& element, ElementCommon candidate,
                                                    const ClockProvider& clock,
                                                    const RandomProvider& random) {
    // Has to run before stamping, because equality covers version, nonce and time too: a candidate
    // counts as unchanged only while it still carries the element's own stamps. An unchanged
    // element at the largest version therefore succeeds.
    if (candidate == element.common())
        return element;
    if (!stamp(element, candidate, clock, random))
        return std::unexpected(ElementMutationError::versionOverflow);
    return element.withCommon(std::move(candidate));
}

std::expected<Element, ElementMutationError> settle(const Element& element, ElementCommon candidate,
                                                    ElementKind candidateKind, const ClockProvider& clock,
                                                    const RandomProvider& random) {
    if (candidate == element.common() && candidateKind == element.kind())
        return element;
    if (!stamp(element, candidate, clock, random))
        return std::unexpected(ElementMutationError::versionOverflow);
    // withKind still shares the old record; withCommon then puts the stamped one in its place.
    return element.withKind(std::move(candidateKind)).withCommon(std::move(candidate));
}

std::expected<Element, ElementMutationError> raise(const Element& element, ElementCommon candidate,
                                                   const ClockProvider& clock, const RandomProvider& random) {
    // A candidate equal to the current record is stamped all the same.
    if (!stamp(element, candidate, clock, random))
        return std::unexpected(ElementMutationError::versionOverflow);
    return element.withCommon(std::move(candidate));
}

std::expected<Element, ElementMutationError> raise(const Element& element, ElementCommon candidate,
                                                   ElementKind candidateKind, const ClockProvider& clock,
                                                   const RandomProvider& random) {
    if (!stamp(element, candidate, clock, random))
        return std::unexpected(ElementMutationError::versionOverflow);
    return element.withKind(std::move(candidateKind)).withCommon(std::move(candidate));
}

} // namespace VersionRule

} // namespace detail

} // namespace vantiro
