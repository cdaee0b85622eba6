/*
 * Reads identifiers from stored JSON and compares them by canonical equivalence, so equality and
 * order agree with the canonical hash in the header.
 */
#include "DrawModel/Values/ElementID.hpp"

#include "Platform/Unicode/Unicode.hpp"

namespace vantiro {

std::expected<ElementID, StoredValueError> ElementID::read(const JSONValue& stored) {
    const std::optional<std::string_view> text = stored.asString();
    if (!text)
        return std::unexpected(StoredValueError::typeMismatch);
    // The private constructor checks nothing, so the empty text has to be turned away here.
    if (text->empty())
        return std::unexpected(StoredValueError::emptyElementID);
    return ElementID(std::string(*text));
}

bool operator==(const ElementID& a, const ElementID& b) {
    return Unicode::canonicallyEqual(a.rawValue_, b.rawValue_);
}

std::weak_ordering operator<=>(const ElementID& a, const ElementID& b) {
    return Unicode::canonicalCompare(a.rawValue_, b.rawValue_);
}

} // namespace vantiro
