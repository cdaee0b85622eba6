/*
 * Wraps the order-key algebra, which works on plain texts, in a value type that holds a non-empty
 * key. Bounds go in as views, generated texts come back out and are wrapped again, and errors pass
 * through unchanged. Comparison and hashing both use the canonical form of the text, so they agree
 * with each other.
 */
#include "DrawModel/FractionalIndex/FractionalIndex.hpp"

#include "DrawModel/FractionalIndex/FractionalIndexAlgebra.hpp"
#include "Platform/Expected.hpp"
#include "Platform/Unicode/Unicode.hpp"

#include <string_view>
#include <utility>

namespace vantiro {

namespace {

// The view points into the bound's own string, so the bound must live until the algebra call
// returns.
std::optional<std::string_view> rawBound(const FractionalIndex* bound) {
    if (bound == nullptr)
        return std::nullopt;
    return std::string_view(bound->rawValue());
}

// The algebra never makes an empty key; should it, the empty text is refused rather than wrapped.
std::expected<FractionalIndex, FractionalIndexError> wrap(std::string key) {
    std::optional<FractionalIndex> index = FractionalIndex::make(std::move(key));
    if (!index)
        return std::unexpected(FractionalIndexError::invalidOrderKey(std::string()));
    return std::move(*index);
}

} // namespace

// The constructor is private, so outside code starts from here. A malformed but non-empty text is
// accepted and fails later, when it is used as a bound.
std::optional<FractionalIndex> FractionalIndex::make(std::string rawValue) {
    if (rawValue.empty())
        return std::nullopt;
    return FractionalIndex(std::move(rawValue));
}

std::expected<FractionalIndex, FractionalIndexError> FractionalIndex::between(const FractionalIndex* lower,
                                                                              const FractionalIndex* upper) {
    std::string key = VANTIRO_TRY(FractionalIndexAlgebra::keyBetween(rawBound(lower), rawBound(upper)));
    return wrap(std::move(key));
}

// A negative count is an error. A count of 0 gives an empty list before either bound is checked,
// so even malformed bounds pass then.
std::expected<std::vector<FractionalIndex>, FractionalIndexError>
FractionalIndex::keys(const FractionalIndex* lower, const FractionalIndex* upper, int count) {
    std::vector<std::string> rawKeys =
        VANTIRO_TRY(FractionalIndexAlgebra::keysBetween(rawBound(lower), rawBound(upper), count));
    std::vector<FractionalIndex> keys;
    keys.reserve(rawKeys.size());
    for (std::string& rawKey : rawKeys) {
        FractionalIndex key = VANTIRO_TRY(wrap(std::move(rawKey)));
        keys.push_back(std::move(key));
    }
    return keys;
}

bool operator==(const FractionalIndex& lhs, const FractionalIndex& rhs) {
    return Unicode::canonicallyEqual(lhs.rawValue_, rhs.rawValue_);
}

// The ordering is weak because two texts with different bytes can be canonically equivalent.
std::weak_ordering operator<=>(const FractionalIndex& lhs, const FractionalIndex& rhs) {
    return Unicode::canonicalCompare(lhs.rawValue_, rhs.rawValue_);
}

} // namespace vantiro

// Equal keys must hash alike for unordered containers to work; hashing the raw bytes could
// separate two texts that operator== treats as equal.
std::size_t std::hash<vantiro::FractionalIndex>::operator()(const vantiro::FractionalIndex& index) const {
    return vantiro::Unicode::canonicalHash(index.rawValue());
}

namespace vantiro {} // namespace vantiro
