/*
 * Walks a JSON text by hand to find its first encoding fault and the path of the string it lies
 * in. The walk keeps a stack of open objects and arrays, which commas and keys keep up to date;
 * strings go through a scanner that unescapes them, so that keys can serve as path parts. It
 * checks encoding and escapes but not grammar, because it has to cope with text that a parser
 * refuses. It stops at the first fault, or without a result at a string it cannot follow.
 */
#include "DrawPersistence/Document/TextEncodingFault.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace vantiro {

namespace {

// The length of the well-formed UTF-8 sequence at text[at], or 0 when it is not one (overlong forms,
// encoded surrogates and code points beyond U+10FFFF included).
std::size_t sequenceLength(std::string_view text, std::size_t at) {
    // Bytes past the end read as 0, which no continuation range admits, so a sequence cut off by
    // the end of the text counts as malformed.
    const auto byte = [&](std::size_t k) -> unsigned {
        return at + k < text.size() ? static_cast<unsigned char>(text[at + k]) : 0U;
    };
    const unsigned lead = byte(0);
    const auto continuing = [&](std::size_t k, unsigned low, unsigned high) {
        return byte(k) >= low && byte(k) <= high;
    };
    if (lead < 0x80)
        return 1;
    // 0xC0 and 0xC1 are left out because they could only begin overlong forms of code points below
    // 0x80.
    if (lead >= 0xC2 && lead <= 0xDF)
        return continuing(1, 0x80, 0xBF) ? 2 : 0;
    if (lead >= 0xE0 && lead <= 0xEF) {
        // The second byte carries the special limits: after 0xE0 it starts at 0xA0, which rules
        // out overlong forms, and after 0xED it ends at 0x9F, which rules out U+D800 to U+DFFF.
        const unsigned low = lead == 0xE0 ? 0xA0 : 0x80;
        const unsigned high = lead == 0xED ? 0x9F : 0xBF;
        return continuing(1, low, high) && continuing(2, 0x80, 0xBF) ? 3 : 0;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        // After 0xF0 a second byte below 0x90 would be overlong; after 0xF4 one above 0x8F would
        // pass U+10FFFF.
        const unsigned low = lead == 0xF0 ? 0x90 : 0x80;
        const unsigned high = lead == 0xF4 ? 0x8F : 0xBF;
        return continuing(1, low, high) && continuing(2, 0x80, 0xBF) && continuing(3, 0x80, 0xBF) ? 4 : 0;
    }
    return 0;
}

// Reads exactly four hex digits of either case, so "00e9" gives 0xE9; fewer digits or another
// character give nothing.
std::optional<std::uint32_t> hexUnit(std::string_view text, std::size_t at) {
    if (at + 4 > text.size())
        return std::nullopt;
    std::uint32_t unit = 0;
    for (std::size_t k = 0; k < 4; ++k) {
        const char c = text[at + k];
        unit <<= 4U;
        if (c >= '0' && c <= '9')
            unit |= static_cast<std::uint32_t>(c - '0');
        else if (c >= 'a' && c <= 'f')
            unit |= static_cast<std::uint32_t>(c - 'a' + 10);
        else if (c >= 'A' && c <= 'F')
            unit |= static_cast<std::uint32_t>(c - 'A' + 10);
        else
            return std::nullopt;
    }
    return unit;
}

// Expects a code point that is not a surrogate, which scanString sees to. For example 0xE9 becomes
// 0xC3 0xA9, and 0x20AC becomes 0xE2 0x82 0xAC.
void appendUTF8(std::string& out, std::uint32_t code) {
    if (code < 0x80) {
        out.push_back(static_cast<char>(code));
    } else if (code < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (code >> 6U)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3FU)));
    } else if (code < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (code >> 12U)));
        out.push_back(static_cast<char>(0x80 | ((code >> 6U) & 0x3FU)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3FU)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (code >> 18U)));
        out.push_back(static_cast<char>(0x80 | ((code >> 12U) & 0x3FU)));
        out.push_back(static_cast<char>(0x80 | ((code >> 6U) & 0x3FU)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3FU)));
    }
}

// One string, from just after its opening quote: its unescaped text and the offset just after its closing
// quote, the offset of its first encoding fault, or nothing when it does not end or holds a broken escape.
struct ScannedString {
    std::string text;
    // Stays 0 when a fault is set, so the fault has to be looked at first.
    std::size_t end = 0;
    std::optional<std::size_t> fault;
};

std::optional<ScannedString> scanString(std::string_view text, std::size_t at) {
    ScannedString scanned;
    while (at < text.size()) {
        const char c = text[at];
        if (c == '"') {
            scanned.end = at + 1;
            return scanned;
        }
        if (c != '\\') {
            // Raw bytes are copied a whole sequence at a time, so a quote or backslash is only
            // ever recognised at the start of a character.
            const std::size_t length = sequenceLength(text, at);
            if (length == 0) {
                scanned.fault = at;
                return scanned;
            }
            scanned.text.append(text.substr(at, length));
            at += length;
            continue;
        }
        if (at + 1 >= text.size())
            return std::nullopt;
        const char escaped = text[at + 1];
        if (escaped != 'u') {
            // The two lists run in parallel: the "n" found at index 5 of the first gives the line
            // feed at index 5 of the second.
            static constexpr std::string_view from = "\"\\/bfnrt";
            static constexpr std::string_view to = "\"\\/\b\f\n\r\t";
            const std::size_t which = from.find(escaped);
            if (which == std::string_view::npos)
                return std::nullopt;
            scanned.text.push_back(to[which]);
            at += 2;
            continue;
        }
        const std::optional<std::uint32_t> unit = hexUnit(text, at + 2);
        if (!unit)
            return std::nullopt;
        // A trailing surrogate here has no leading one before it, since a valid pair is consumed
        // whole below.
        if (*unit >= 0xDC00 && *unit <= 0xDFFF) {
            scanned.fault = at;
            return scanned;
        }
        if (*unit < 0xD800 || *unit > 0xDBFF) {
            appendUTF8(scanned.text, *unit);
            at += 6;
            continue;
        }
        // A leading surrogate needs a second escape directly behind it; the fault is placed at the
        // first escape even when the second is the unsuitable one.
        const bool escapeFollows = at + 7 < text.size() && text[at + 6] == '\\' && text[at + 7] == 'u';
        const std::optional<std::uint32_t> trail = escapeFollows ? hexUnit(text, at + 8) : std::nullopt;
        if (!trail || *trail < 0xDC00 || *trail > 0xDFFF) {
            scanned.fault = at;
            return scanned;
        }
        appendUTF8(scanned.text, 0x10000 + ((*unit - 0xD800) << 10U) + (*trail - 0xDC00));
        at += 12;
    }
    return std::nullopt;
}

// One open object or array on the way to the current offset.
struct Container {
    bool object = false;
    std::size_t position = 0; // the entry being read, in an array
    std::string key;          // the member being read, in an object
    bool keyRead = false;
};

// Uses the outermost `count` containers, each giving the key or index now being read in it.
DocumentLocation pathOf(const std::vector<Container>& open, std::size_t count) {
    DocumentLocation location;
    for (std::size_t k = 0; k < count; ++k)
        location =
            open[k].object ? location.appendingField(open[k].key) : location.appendingIndex(open[k].position);
    return location;
}

} // namespace

std::optional<TextEncodingFault> TextEncodingFault::find(std::string_view text) {
    std::vector<Container> open;
    std::size_t at = 0;
    while (at < text.size()) {
        const char c = text[at];
        switch (c) {
        case '{':
        case '[':
            open.push_back(Container{c == '{', 0, std::string(), false});
            ++at;
            continue;
        case '}':
        case ']':
            if (!open.empty())
                open.pop_back();
            ++at;
            continue;
        case ',':
            if (!open.empty()) {
                // Counted for objects too, where pathOf ignores it. In ["a", "b"] the comma moves
                // the position from 0 to 1 before "b" is scanned.
                ++open.back().position;
                open.back().keyRead = false;
            }
            ++at;
            continue;
        case '"': {
            // The first string after the opening brace or a comma is the key; later ones up to the
            // next comma are values.
            const bool isKey = !open.empty() && open.back().object && !open.back().keyRead;
            const std::optional<ScannedString> scanned = scanString(text, at + 1);
            if (!scanned)
                return std::nullopt;
            // A faulty key leaves its own object out of the path, as that container's key is still
            // empty or the previous member's.
            if (scanned->fault)
                return TextEncodingFault{*scanned->fault,
                                         pathOf(open, isKey ? open.size() - 1 : open.size())};
            if (isKey) {
                open.back().key = scanned->text;
                open.back().keyRead = true;
            }
            at = scanned->end;
            continue;
        }
        default:
            break;
        }
        // Colons, numbers, literals and white space are passed over here; a malformed byte among
        // them has no string to point to, so it gets no location.
        const std::size_t length = sequenceLength(text, at);
        if (length == 0)
            return TextEncodingFault{at, std::nullopt};
        at += length;
    }
    return std::nullopt;
}

} // namespace vantiro
