#include "DrawModel/FractionalIndex/OrderKeyText.hpp"

#include <algorithm>
#include <functional>
#include <string>

namespace {

bool isASCII(std::string_view text) {
    return std::ranges::all_of(text, [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// The single place where text outside ASCII meets canonical equivalence: both the order and the hash of
// such text go through this form, so they stay consistent with each other. ASCII text is its own
// canonical form and never comes here.
std::string canonicalForm(std::string_view text) {
    // TODO(unicode): return the NFC form from Platform/Unicode. Until then non-ASCII text is compared
    // and hashed as it stands, so composed and decomposed spellings of the same characters still differ.
    return std::string(text);
}

std::weak_ordering byteOrder(std::string_view lhs, std::string_view rhs) {
    // string_view compares through char_traits<char>, which orders bytes as unsigned: for UTF-8 that is
    // code point order.
    const int result = lhs.compare(rhs);
    if (result < 0)
        return std::weak_ordering::less;
    if (result > 0)
        return std::weak_ordering::greater;
    return std::weak_ordering::equivalent;
}

} // namespace

namespace OrderKeyText {

std::weak_ordering compare(std::string_view lhs, std::string_view rhs) {
    if (isASCII(lhs) && isASCII(rhs))
        return byteOrder(lhs, rhs);
    return byteOrder(canonicalForm(lhs), canonicalForm(rhs));
}

std::size_t hash(std::string_view text) {
    if (isASCII(text))
        return std::hash<std::string_view>{}(text);
    return std::hash<std::string>{}(canonicalForm(text));
}

} // namespace OrderKeyText
