/*
 * Pins down how UTF-8 text is validated, compared, ordered, measured, converted and lower-cased.
 * Equality, hash and order must agree on canonically equivalent spellings, so that text typed in
 * composed or decomposed form counts as the same key. Ill-formed input is handled in two ways: nfc
 * returns it byte for byte, while lower-casing and the conversion to UTF-16 put U+FFFD in its
 * place. Offsets convert between bytes and UTF-16 units only where a character begins or the text
 * ends.
 */
#include "Platform/Unicode/Unicode.hpp"

#include <gtest/gtest.h>

namespace vantiro {

namespace {

// "é" precomposed (U+00E9) and decomposed (e + U+0301); "Å" as U+00C5, as A + U+030A and as the
// Angstrom sign U+212B, which is canonically equivalent to U+00C5.
const std::string composedE = "caf\u00e9";
// Six bytes against the five of composedE, so comparing bytes would call the two different.
const std::string decomposedE = "cafe\u0301";

TEST(Unicode, CanonicallyEquivalentSpellingsCompareAndHashAlike) {
    struct Case {
        const char* label;
        std::string a, b;
        bool equal;
    };
    // The Kelvin sign is equivalent to a plain K, so one side being pure ASCII does not settle the
    // answer. The dot below (U+0323) has a lower combining class than the dot above (U+0307), so
    // both orders normalise to the same sequence. The fi ligature has only a compatibility
    // mapping, which canonical equivalence ignores.
    const Case cases[] = {
        {"ascii identical", "abc", "abc", true},
        {"ascii differs", "abc", "abd", false},
        {"ascii differs in case", "abc", "ABC", false},
        {"NFC and NFD", composedE, decomposedE, true},
        {"angstrom sign and A ring", "\u212b", "\u00c5", true},
        {"A ring decomposed", "A\u030a", "\u00c5", true},
        {"kelvin sign equals ascii K", "\u212a", "K", true},
        {"combining marks reorder canonically", "a\u0323\u0307", "a\u0307\u0323", true},
        {"accent is not the bare letter", "caf\u00e9", "cafe", false},
        {"compatibility forms stay distinct", "\ufb01", "fi", false},
        {"empty", "", "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(Unicode::canonicallyEqual(c.a, c.b), c.equal);
        EXPECT_EQ(Unicode::canonicalCompare(c.a, c.b) == 0, c.equal);
        // Hashes are compared only for equal pairs, because different texts may share a hash.
        if (c.equal) {
            EXPECT_EQ(Unicode::canonicalHash(c.a), Unicode::canonicalHash(c.b));
        }
    }
}

TEST(Unicode, NormalisesToComposedFormAndLeavesIllFormedTextAlone) {
    EXPECT_EQ(Unicode::nfc(decomposedE), composedE);
    EXPECT_EQ(Unicode::nfc(composedE), composedE);
    EXPECT_EQ(Unicode::nfc("plain"), "plain");
    const std::string illFormed = "e\xcc"; // a lead byte without its continuation
    EXPECT_FALSE(Unicode::isValidUtf8(illFormed));
    // No replacement character is put in: the bytes come back as they were, and so the text still
    // equals itself but not its valid prefix "e".
    EXPECT_EQ(Unicode::nfc(illFormed), illFormed);
    EXPECT_TRUE(Unicode::canonicallyEqual(illFormed, illFormed));
    EXPECT_FALSE(Unicode::canonicallyEqual(illFormed, "e"));
}

TEST(Unicode, ValidatesUtf8Strictly) {
    struct Case {
        const char* label;
        std::string text;
        bool valid;
    };
    // C0 AF would decode to U+002F, which fits in one byte; ED A0 80 to the surrogate U+D800; F4
    // 90 80 80 to U+110000, one past the last code point. E2 82 is a three-byte sequence without
    // its third byte.
    const Case cases[] = {
        {"ascii", "abc", true},
        {"two, three and four bytes", "\u00e9\u20ac\U0001F600", true},
        {"overlong slash", "\xc0\xaf", false},
        {"encoded surrogate", "\xed\xa0\x80", false},
        {"above U+10FFFF", "\xf4\x90\x80\x80", false},
        {"stray continuation", "\x80", false},
        {"truncated", "\xe2\x82", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(Unicode::isValidUtf8(c.text), c.valid);
    }
}

TEST(Unicode, OrdersByScalarValuesOfComposedText) {
    struct Case {
        const char* label;
        std::string smaller, larger;
    };
    // "a10" precedes "a9" because '1' is below '9'; digits are not read as numbers. U+FFFF against
    // U+10000 tells scalar order from UTF-16 order, where the leading surrogate D800 would put the
    // second one first.
    const Case cases[] = {
        {"upper before lower", "B", "a"},
        {"digits by text", "a10", "a9"},
        {"prefix first", "a", "ab"},
        {"ascii before accented", "z", "\u00e9"},
        // By its raw bytes "e\u0301" would sort before "f"; composed it is U+00E9, after it.
        {"decomposed sorts as composed", "f", "e\u0301"},
        {"BMP before astral", "\uffff", "\U00010000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_TRUE(Unicode::canonicalCompare(c.smaller, c.larger) < 0);
        EXPECT_TRUE(Unicode::canonicalCompare(c.larger, c.smaller) > 0);
    }
}

TEST(Unicode, CountsAndConvertsUtf16Offsets) {
    // "a" (1 byte, 1 unit), "é" (2 bytes, 1 unit), "😀" (4 bytes, 2 units), "b".
    const std::string text = "a\u00e9\U0001F600b";
    // 1 + 1 + 2 + 1 units. The bytes come to 1 + 2 + 4 + 1 = 8, the end offset in the tables
    // below.
    EXPECT_EQ(Unicode::utf16Length(text), 5u);
    EXPECT_EQ(Unicode::utf16Length(""), 0u);
    EXPECT_EQ(Unicode::utf16Length("\xff"), 1u); // one replacement character

    struct Case {
        const char* label;
        std::size_t utf8;
        std::optional<std::size_t> utf16;
    };
    // Byte 2 lies between the two bytes of é, so it has no UTF-16 counterpart. The end itself is a
    // valid offset; the one after it is not.
    const Case byteOffsets[] = {
        {"start", 0, 0},
        {"after a", 1, 1},
        {"inside e-acute", 2, std::nullopt},
        {"after e-acute", 3, 2},
        {"after emoji", 7, 4},
        {"end", 8, 5},
        {"past end", 9, std::nullopt},
    };
    for (const Case& c : byteOffsets) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(Unicode::utf16Offset(text, c.utf8), c.utf16);
    }
    struct UnitCase {
        const char* label;
        std::size_t utf16;
        std::optional<std::size_t> utf8;
    };
    // The emoji takes units 2 and 3, so offset 3 would split its surrogate pair.
    const UnitCase unitOffsets[] = {
        {"start", 0, 0},       {"after e-acute", 2, 3}, {"between surrogate halves", 3, std::nullopt},
        {"after emoji", 4, 7}, {"end", 5, 8},           {"past end", 6, std::nullopt},
    };
    for (const UnitCase& c : unitOffsets) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(Unicode::utf8Offset(text, c.utf16), c.utf8);
    }
}

TEST(Unicode, ConvertsBetweenUtf8AndUtf16WithReplacement) {
    struct Case {
        const char* label;
        std::string utf8;
        std::u16string utf16;
    };
    // The literal is split after \xff because a hex escape takes in every hex digit that follows,
    // and 'b' is one. The truncated E2 82 gives one U+FFFD for both bytes, not one for each.
    const Case cases[] = {
        {"empty", "", u""},
        {"ascii, two-byte and astral", "a\u00e9\U0001F600b", u"a\u00e9\U0001F600b"},
        {"ill-formed byte becomes one replacement",
         "a\xff"
         "b",
         u"a\uFFFDb"},
        {"truncated sequence becomes one replacement", "a\xe2\x82", u"a\uFFFD"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(Unicode::toUtf16(c.utf8), c.utf16);
        // utf16Length has to count replacements just as toUtf16 writes them: "a" with E2 82 after
        // it is 2 units in both.
        EXPECT_EQ(Unicode::toUtf16(c.utf8).size(), Unicode::utf16Length(c.utf8));
    }
    EXPECT_EQ(Unicode::fromUtf16(u"a\u00e9\U0001F600b"), "a\u00e9\U0001F600b");
    // D83D needs a low surrogate next but meets 'b', and DE00 has no high surrogate before it, so
    // each becomes U+FFFD. The array has no terminator, hence the explicit length of 4.
    const char16_t lone[] = {u'a', 0xD83D, u'b', 0xDE00};
    EXPECT_EQ(Unicode::fromUtf16(std::u16string_view(lone, 4)), "a\uFFFDb\uFFFD");
}

TEST(Unicode, LowerCasesWithoutLocale) {
    struct Case {
        const char* label;
        std::string text, lowered;
    };
    // The sigma is followed by B, so its word-final form does not come into play. U+0130 grows
    // from two bytes to three, so the result cannot be assumed to fit the space of the input.
    const Case cases[] = {
        {"ascii", "TRANSPARENT #ABC", "transparent #abc"},
        {"latin and greek", "\u00c4\u03a3B", "\u00e4\u03c3b"},
        {"full-width letters", "\uff26\uff21", "\uff46\uff41"},
        {"dotted capital I grows", "\u0130", "i\u0307"},
        {"ill-formed byte", "A\xff", "a\uFFFD"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(Unicode::lowercased(c.text), c.lowered);
    }
}

} // namespace

} // namespace vantiro
