#include "DrawModel/Element/Edits/ElementSuccessor.hpp"

#include "DrawModel/Element/Edits/KindChecks.hpp"
#include "Platform/Unicode/Unicode.hpp"

#include <cstdint>
#include <limits>

namespace vantiro {

namespace {

bool sameText(const std::optional<std::string>& a, const std::optional<std::string>& b) {
    return a.has_value() == b.has_value() && (!a || Unicode::canonicallyEqual(*a, *b));
}

} // namespace

namespace ElementEdits {

std::expected<Element, SceneDeltaError> successor(const Element& inPlace, const Element& toInstall,
                                                  const ElementProviders& providers) {
    if (KindChecks::isUnsupported(toInstall))
        return toInstall;
    const std::int64_t version = inPlace.common().version;
    if (version == std::numeric_limits<std::int64_t>::max())
        return std::unexpected(SceneDeltaError::metadataOverflow(toInstall.id()));
    ElementCommon common = toInstall.common();
    common.version = version + 1;
    common.versionNonce = providers.random.nextInt();
    common.updated = providers.clock.now();
    return toInstall.withCommon(std::move(common));
}

std::expected<Element, SceneDeltaError> successor(const Element& element, const ElementProviders& providers) {
    return successor(element, element, providers);
}

bool isEquivalent(const Element& element, const Element& to) {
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

} // namespace vantiro
