// Text comparison the way the drawing model means it: two strings are the same text when they are
// canonically equivalent (precomposed and decomposed spellings agree), hashing and ordering follow the
// NFC-composed form, and lengths and offsets can be counted in UTF-16 units where stored data does so.
//
// Strings are UTF-8. Pure ASCII text never reaches ICU: it is already in NFC, so it compares, hashes and
// orders by its bytes. Ill-formed UTF-8 is not normalised; it compares and hashes by its bytes, which
// keeps every function here total and consistent with the others.
#pragma once

#include <compare>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace vantiro {

namespace Unicode {

// Every byte below 0x80.
bool isAscii(std::string_view text);

// Well-formed UTF-8: shortest forms only, no surrogate code points, nothing above U+10FFFF.
bool isValidUtf8(std::string_view text);

// The NFC form of the text; ASCII and ill-formed text come back unchanged.
std::string nfc(std::string_view text);

// Canonical equivalence: the NFC forms are equal.
bool canonicallyEqual(std::string_view a, std::string_view b);

// A hash of the NFC form, so canonically equivalent texts hash alike.
std::size_t canonicalHash(std::string_view text);

// Order by Unicode scalar values of the NFC forms (for ASCII text, byte order). `equivalent` exactly when
// canonicallyEqual holds.
std::weak_ordering canonicalCompare(std::string_view a, std::string_view b);

// Number of UTF-16 code units of the text; an ill-formed byte counts as one unit (a replacement
// character), as a UTF-16 conversion would give.
std::size_t utf16Length(std::string_view text);

// The UTF-16 offset of a UTF-8 byte offset; no value when the offset lies past the end or inside a
// character.
std::optional<std::size_t> utf16Offset(std::string_view text, std::size_t utf8Offset);

// The UTF-8 byte offset of a UTF-16 offset; no value when the offset lies past the end or between the two
// halves of a surrogate pair.
std::optional<std::size_t> utf8Offset(std::string_view text, std::size_t utf16Offset);

// The text as UTF-16 code units; each maximal ill-formed UTF-8 sequence becomes one U+FFFD, as
// utf16Length counts it.
std::u16string toUtf16(std::string_view text);

// UTF-16 code units as UTF-8; an unpaired surrogate becomes U+FFFD.
std::string fromUtf16(std::u16string_view units);

// Full Unicode lower-casing without a locale ("ÄB" gives "äb", U+0130 gives "i" and a combining dot);
// ASCII text is lowered byte by byte, an ill-formed sequence becomes U+FFFD.
std::string lowercased(std::string_view text);

// Function objects for hashed and ordered containers keyed by text under canonical equivalence.
struct CanonicalHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const { return canonicalHash(text); }
};
struct CanonicalEqual {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const { return canonicallyEqual(a, b); }
};
struct CanonicalLess {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const { return canonicalCompare(a, b) < 0; }
};

} // namespace Unicode

} // namespace vantiro
