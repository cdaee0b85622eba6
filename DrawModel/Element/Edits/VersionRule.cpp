#include "DrawModel/Element/Edits/VersionRule.hpp"

#include "Platform/Expected.hpp"

#include <cstdint>
#include <limits>

namespace {

// Nothing is drawn before the overflow test, and the nonce is always drawn before the time is read.
std::expected<ElementCommon, ElementMutationError> stamped(const Element& element, ElementCommon candidate,
                                                           const ClockProvider& clock,
                                                           const RandomProvider& random) {
    const std::int64_t version = element.common().version;
    if (version == std::numeric_limits<std::int64_t>::max())
        return std::unexpected(ElementMutationError::versionOverflow);
    candidate.version = version + 1;
    candidate.versionNonce = random.nextInt();
    candidate.updated = clock.now();
    return candidate;
}

} // namespace

namespace VersionRule {

std::expected<Element, ElementMutationError> settle(const Element& element, ElementCommon candidate,
                                                    const ClockProvider& clock,
                                                    const RandomProvider& random) {
    if (candidate == element.common())
        return element;
    return raise(element, std::move(candidate), clock, random);
}

std::expected<Element, ElementMutationError> settle(const Element& element, ElementCommon candidate,
                                                    ElementKind candidateKind, const ClockProvider& clock,
                                                    const RandomProvider& random) {
    if (candidate == element.common() && candidateKind == element.kind())
        return element;
    return raise(element, std::move(candidate), std::move(candidateKind), clock, random);
}

std::expected<Element, ElementMutationError> raise(const Element& element, ElementCommon candidate,
                                                   const ClockProvider& clock, const RandomProvider& random) {
    ElementCommon common = VANTIRO_TRY(stamped(element, std::move(candidate), clock, random));
    return element.withCommon(std::move(common));
}

std::expected<Element, ElementMutationError> raise(const Element& element, ElementCommon candidate,
                                                   ElementKind candidateKind, const ClockProvider& clock,
                                                   const RandomProvider& random) {
    ElementCommon common = VANTIRO_TRY(stamped(element, std::move(candidate), clock, random));
    return element.withKind(std::move(candidateKind)).withCommon(std::move(common));
}

} // namespace VersionRule
