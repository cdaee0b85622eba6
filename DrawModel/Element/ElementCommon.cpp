#include "DrawModel/Element/ElementCommon.hpp"

#include "Platform/Unicode/Unicode.hpp"

namespace vantiro {

namespace {
bool equalText(const std::optional<std::string>& a, const std::optional<std::string>& b) {
    if (a.has_value() != b.has_value())
        return false;
    return !a || Unicode::canonicallyEqual(*a, *b);
}
} // namespace

bool operator==(const ElementCommon& a, const ElementCommon& b) {
    // The plain numbers first: two commons that differ mostly differ in their stamps or geometry, and
    // those are settled without comparing text.
    return a.version == b.version && a.versionNonce == b.versionNonce && a.updated == b.updated &&
           a.geometry == b.geometry && a.seed == b.seed && a.locked == b.locked &&
           a.isDeleted == b.isDeleted && a.id == b.id && a.index == b.index && a.style == b.style &&
           a.relationships == b.relationships && a.customData == b.customData && equalText(a.link, b.link);
}

} // namespace vantiro
