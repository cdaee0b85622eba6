// An element's order key in its scene's z-order: a non-empty text compared by text order. New keys are
// generated between two neighbours (either may be absent, meaning an open end) by the order-key algebra.
#pragma once

#include "DrawModel/FractionalIndex/FractionalIndexError.hpp"

#include <compare>
#include <cstddef>
#include <expected>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vantiro {

class FractionalIndex {
public:
    // No value for the empty string. Whether the text is a valid key is the algebra's question, not this.
    static std::optional<FractionalIndex> make(std::string rawValue);

    const std::string& rawValue() const { return rawValue_; }

    // A null bound is an open end.
    static std::expected<FractionalIndex, FractionalIndexError> between(const FractionalIndex* lower,
                                                                        const FractionalIndex* upper);
    static std::expected<std::vector<FractionalIndex>, FractionalIndexError>
    keys(const FractionalIndex* lower, const FractionalIndex* upper, int count);

    // Canonically equivalent raw values are equal; the order is by code point after canonical
    // normalisation, which for generated keys is byte order.
    friend bool operator==(const FractionalIndex& lhs, const FractionalIndex& rhs);
    friend std::weak_ordering operator<=>(const FractionalIndex& lhs, const FractionalIndex& rhs);

private:
    explicit FractionalIndex(std::string rawValue) : rawValue_(std::move(rawValue)) {}

    std::string rawValue_;
};

} // namespace vantiro

template <> struct std::hash<vantiro::FractionalIndex> {
    std::size_t operator()(const vantiro::FractionalIndex& index) const;
};
