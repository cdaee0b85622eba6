// Order, equality and hash of order-key text. Keys order by Unicode code point after canonical
// normalisation; the keys the algebra makes are ASCII, where that is plain byte order.
#pragma once

#include <compare>
#include <cstddef>
#include <string_view>

namespace OrderKeyText {

// Equivalent text (canonically equal) compares as std::weak_ordering::equivalent.
std::weak_ordering compare(std::string_view lhs, std::string_view rhs);

inline bool equal(std::string_view lhs, std::string_view rhs) {
    return compare(lhs, rhs) == 0;
}

// Equal text hashes alike.
std::size_t hash(std::string_view text);

} // namespace OrderKeyText
