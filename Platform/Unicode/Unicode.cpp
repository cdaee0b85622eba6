/*
 * Converts between UTF-8 and UTF-16, maps offsets between them, and compares, hashes and
 * lower-cases text. The canonical functions all go through nfcView, which normalises only text
 * that needs it, so that equality, hash and order agree with each other. The offset functions
 * share one code point walk, whose unit counts match what toUtf16 produces. Ill-formed UTF-8 is
 * left as it is by the canonical functions, but becomes U+FFFD when converted.
 */
#include "Platform/Unicode/Unicode.hpp"

#include <unicode/bytestream.h>
#include <unicode/normalizer2.h>
#include <unicode/stringpiece.h>
#include <unicode/ustring.h>
#include <unicode/utf16.h>
#include <unicode/utf8.h>

#include <cstdint>
#include <cstring>
#include <functional>

namespace vantiro {

namespace Unicode {
namespace {

const icu::Normalizer2& nfcNormalizer() {
    // ICU hands out one immutable, thread-safe instance; it only fails when its data is missing, which
    // the build rules out by linking the data library.
    static const icu::Normalizer2* const normalizer = [] {
        UErrorCode status = U_ZERO_ERROR;
        const icu::Normalizer2* instance = icu::Normalizer2::getNFCInstance(status);
        return U_SUCCESS(status) ? instance : nullptr;
    }();
    return *normalizer;
}

// Narrows the length to 32 bits, so the text must have passed fitsIcu; isOwnNfc checks that before
// either use.
icu::StringPiece piece(std::string_view text) {
    return icu::StringPiece(text.data(), static_cast<std::int32_t>(text.size()));
}

bool fitsIcu(std::string_view text) {
    return text.size() <= static_cast<std::size_t>(INT32_MAX);
}

// Whether the text can be used as its own NFC form: ASCII, ill-formed (never normalised), too long for
// ICU's 32-bit lengths, or already normalised.
bool isOwnNfc(std::string_view text) {
    // The order matters: the length check must come before piece() is called, and the ASCII scan
    // spares most plain text the costlier checks.
    if (isAscii(text) || !fitsIcu(text) || !isValidUtf8(text))
        return true;
    UErrorCode status = U_ZERO_ERROR;
    const bool normalized = nfcNormalizer().isNormalizedUTF8(piece(text), status);
    // A failed check counts as normalised, so the text is then used unchanged.
    return U_FAILURE(status) || normalized;
}

// The NFC form as a view, into the text itself when it is its own form, otherwise into the buffer.
std::string_view nfcView(std::string_view text, std::string& buffer) {
    // The result points into `text` or `buffer` and is valid only while that one lives unchanged.
    // Two views held at once therefore need two buffers.
    if (isOwnNfc(text))
        return text;
    buffer.clear();
    icu::StringByteSink<std::string> sink(&buffer, static_cast<std::int32_t>(text.size()));
    UErrorCode status = U_ZERO_ERROR;
    nfcNormalizer().normalizeUTF8(0, piece(text), sink, nullptr, status);
    if (U_FAILURE(status))
        return text;
    return buffer;
}

// Walks the text one code point at a time with ICU's decoding rules (a maximal ill-formed subsequence is
// one replacement character), telling the visitor the byte offset before each code point and its
// UTF-16 length. The visitor returns false to stop.
template <typename Visitor> void forEachCodePoint(std::string_view text, Visitor&& visit) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    const std::int64_t length = static_cast<std::int64_t>(text.size());
    std::int64_t offset = 0;
    while (offset < length) {
        const std::size_t start = static_cast<std::size_t>(offset);
        UChar32 codePoint = 0;
        // Advances `offset` past the sequence and gives a negative code point for an ill-formed
        // one, which then counts as one unit, the length of U+FFFD.
        U8_NEXT(bytes, offset, length, codePoint);
        const std::size_t units = codePoint > 0xFFFF ? 2 : 1;
        if (!visit(start, units))
            return;
    }
}

} // namespace

bool isAscii(std::string_view text) {
    const char* data = text.data();
    std::size_t size = text.size();
    while (size >= 8) {
        // Tests the top bit of eight bytes at once; memcpy allows for any alignment. A text of 13
        // bytes takes one word and then five single bytes.
        std::uint64_t word = 0;
        std::memcpy(&word, data, 8);
        if (word & 0x8080'8080'8080'8080ULL)
            return false;
        data += 8;
        size -= 8;
    }
    for (std::size_t i = 0; i < size; ++i)
        if (static_cast<unsigned char>(data[i]) >= 0x80)
            return false;
    return true;
}

bool isValidUtf8(std::string_view text) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    const std::int64_t length = static_cast<std::int64_t>(text.size());
    std::int64_t offset = 0;
    while (offset < length) {
        if (bytes[offset] < 0x80) {
            ++offset;
            continue;
        }
        UChar32 codePoint = 0;
        U8_NEXT(bytes, offset, length, codePoint);
        // U8_NEXT also reports overlong forms, encoded surrogates and values above U+10FFFF as
        // negative.
        if (codePoint < 0)
            return false;
    }
    return true;
}

std::string nfc(std::string_view text) {
    std::string buffer;
    const std::string_view form = nfcView(text, buffer);
    // The pointer tells whether nfcView used the buffer. For "e" followed by U+0301 it did, and
    // the three bytes become the two of U+00E9; otherwise the input is copied.
    if (form.data() == buffer.data())
        return buffer;
    return std::string(form);
}

bool canonicallyEqual(std::string_view a, std::string_view b) {
    if (a == b)
        return true;
    // ASCII is its own NFC form, so two ASCII texts with different bytes cannot be equal.
    if (isAscii(a) && isAscii(b))
        return false;
    std::string bufferA;
    std::string bufferB;
    return nfcView(a, bufferA) == nfcView(b, bufferB);
}

// Hashes the same form that canonicallyEqual compares, so equal texts get equal hashes; a change
// to one must be made to the other.
std::size_t canonicalHash(std::string_view text) {
    std::string buffer;
    return std::hash<std::string_view>{}(nfcView(text, buffer));
}

std::weak_ordering canonicalCompare(std::string_view a, std::string_view b) {
    // std::char_traits<char> compares bytes as unsigned, and UTF-8 byte order is code point order.
    if (isAscii(a) && isAscii(b))
        return a <=> b;
    std::string bufferA;
    std::string bufferB;
    return nfcView(a, bufferA) <=> nfcView(b, bufferB);
}

std::size_t utf16Length(std::string_view text) {
    std::size_t total = 0;
    forEachCodePoint(text, [&](std::size_t, std::size_t units) {
        total += units;
        return true;
    });
    return total;
}

std::optional<std::size_t> utf16Offset(std::string_view text, std::size_t utf8Offset) {
    if (utf8Offset > text.size())
        return std::nullopt;
    std::optional<std::size_t> result;
    std::size_t units = 0;
    forEachCodePoint(text, [&](std::size_t start, std::size_t length) {
        // In "aé😀" the code points start at bytes 0, 1 and 3. Byte 3 gives 2 units; byte 2 lies
        // inside "é", so the walk stops at 3 with no result.
        if (start >= utf8Offset) {
            if (start == utf8Offset)
                result = units;
            return false;
        }
        units += length;
        return true;
    });
    // The end is never visited as a start, so the full count answers it: 4 units for byte 7 of
    // that example, 0 for an empty text.
    if (utf8Offset == text.size())
        return units;
    return result;
}

std::optional<std::size_t> utf8Offset(std::string_view text, std::size_t utf16Offset) {
    std::optional<std::size_t> result;
    std::size_t units = 0;
    forEachCodePoint(text, [&](std::size_t start, std::size_t length) {
        if (units >= utf16Offset) {
            if (units == utf16Offset)
                result = start;
            return false;
        }
        units += length;
        return true;
    });
    // Reached the end exactly, as with unit 4 of "aé😀", which gives byte 7. Unit 3 falls inside
    // the surrogate pair: the count jumps from 2 to 4 and the result stays empty.
    if (!result && units == utf16Offset)
        return text.size();
    return result;
}

std::u16string toUtf16(std::string_view text) {
    std::u16string units;
    // Enough for any input, since no sequence yields more UTF-16 units than it has bytes: four
    // bytes make two units, shorter ones make one.
    units.reserve(text.size());
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    const std::int64_t length = static_cast<std::int64_t>(text.size());
    std::int64_t offset = 0;
    while (offset < length) {
        UChar32 codePoint = 0;
        U8_NEXT(bytes, offset, length, codePoint);
        if (codePoint < 0)
            codePoint = 0xFFFD;
        if (codePoint > 0xFFFF) {
            units.push_back(static_cast<char16_t>(U16_LEAD(codePoint)));
            units.push_back(static_cast<char16_t>(U16_TRAIL(codePoint)));
        } else {
            units.push_back(static_cast<char16_t>(codePoint));
        }
    }
    return units;
}

std::string fromUtf16(std::u16string_view units) {
    std::string text;
    text.reserve(units.size());
    const std::size_t length = units.size();
    std::size_t offset = 0;
    while (offset < length) {
        UChar32 codePoint = units[offset++];
        // A lead surrogate is joined only with a trail right after it; at the end of the text or
        // before anything else it becomes U+FFFD.
        if (U16_IS_LEAD(codePoint) && offset < length && U16_IS_TRAIL(units[offset]))
            codePoint = U16_GET_SUPPLEMENTARY(codePoint, units[offset++]);
        else if (U16_IS_SURROGATE(codePoint))
            codePoint = 0xFFFD;
        char bytes[4];
        std::int32_t written = 0;
        // This macro checks neither the value nor the space. The steps above leave no surrogate,
        // and four bytes hold the longest sequence.
        U8_APPEND_UNSAFE(bytes, written, codePoint);
        text.append(bytes, static_cast<std::size_t>(written));
    }
    return text;
}

std::string lowercased(std::string_view text) {
    if (isAscii(text)) {
        std::string lowered(text);
        for (char& byte : lowered)
            if (byte >= 'A' && byte <= 'Z')
                byte = static_cast<char>(byte - 'A' + 'a');
        return lowered;
    }
    const std::u16string units = toUtf16(text);
    // Keeps three times the size within ICU's 32-bit length: the limit of 715827882 units gives
    // 2147483646. Longer text comes back with its case unchanged.
    if (units.size() > static_cast<std::size_t>(INT32_MAX / 3))
        return fromUtf16(units);
    // Lower-casing can lengthen the text (U+0130 becomes two characters), at most threefold.
    std::u16string lowered(units.size() * 3, u'\0');
    UErrorCode status = U_ZERO_ERROR;
    const std::int32_t length =
        u_strToLower(lowered.data(), static_cast<std::int32_t>(lowered.size()), units.data(),
                     static_cast<std::int32_t>(units.size()), "", &status);
    if (U_FAILURE(status))
        return fromUtf16(units);
    // Cuts the threefold buffer down to the length ICU reports, or the unused zero units would end
    // up in the result.
    lowered.resize(static_cast<std::size_t>(length));
    return fromUtf16(lowered);
}

} // namespace Unicode

} // namespace vantiro
