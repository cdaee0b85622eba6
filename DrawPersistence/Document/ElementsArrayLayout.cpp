#include "DrawPersistence/Document/ElementsArrayLayout.hpp"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace vantiro {

namespace {

bool isJSONSpace(char c) {
    return c == ' ' || c == '\n' || c == '\r' || c == '\t';
}

// The characters that matter inside a container: quotes and brackets.
constexpr std::array<bool, 256> layoutStructural = [] {
    std::array<bool, 256> table{};
    for (const char c : std::string_view("\"{}[]"))
        table[static_cast<unsigned char>(c)] = true;
    return table;
}();

// The bytes of one 64-byte block that are quotes, backslashes and brackets, one bit per byte.
struct LayoutBlockMasks {
    std::uint64_t quotes = 0;
    std::uint64_t backslashes = 0;
    std::uint64_t opens = 0;
    std::uint64_t closes = 0;
};

LayoutBlockMasks layoutMasksOf(const char* block) {
    LayoutBlockMasks masks;
#if defined(__SSE2__)
    for (int part = 0; part < 4; ++part) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block + part * 16));
        const auto maskOf = [&bytes](char c) {
            return static_cast<std::uint64_t>(
                static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(c)))));
        };
        const int shift = part * 16;
        masks.quotes |= maskOf('"') << shift;
        masks.backslashes |= maskOf('\\') << shift;
        masks.opens |= (maskOf('{') | maskOf('[')) << shift;
        masks.closes |= (maskOf('}') | maskOf(']')) << shift;
    }
#else
    for (int i = 0; i < 64; ++i) {
        const std::uint64_t bit = std::uint64_t{1} << i;
        switch (block[i]) {
        case '"':
            masks.quotes |= bit;
            break;
        case '\\':
            masks.backslashes |= bit;
            break;
        case '{':
        case '[':
            masks.opens |= bit;
            break;
        case '}':
        case ']':
            masks.closes |= bit;
            break;
        default:
            break;
        }
    }
#endif
    return masks;
}

// Each bit the parity of the bits at and below it: set from an opening quote up to its closing one.
std::uint64_t prefixParity(std::uint64_t bits) {
    bits ^= bits << 1;
    bits ^= bits << 2;
    bits ^= bits << 4;
    bits ^= bits << 8;
    bits ^= bits << 16;
    bits ^= bits << 32;
    return bits;
}

class LayoutScan {
public:
    explicit LayoutScan(std::string_view text) : text_(text) {}

    std::optional<ElementsArrayLayout> run() {
        std::size_t at = skipSpace(0);
        if (!is(at, '{'))
            return std::nullopt;
        at = skipSpace(at + 1);
        ElementsArrayLayout layout;
        bool foundElements = false;
        for (;;) {
            if (!is(at, '"'))
                return std::nullopt;
            const std::optional<std::size_t> keyEnd = endOfString(at);
            if (!keyEnd)
                return std::nullopt;
            const std::string_view key = text_.substr(at + 1, *keyEnd - at - 2);
            if (key.find('\\') != std::string_view::npos)
                return std::nullopt;
            at = skipSpace(*keyEnd);
            if (!is(at, ':'))
                return std::nullopt;
            at = skipSpace(at + 1);
            std::optional<std::size_t> valueEnd;
            if (key == "elements") {
                if (foundElements)
                    return std::nullopt;
                foundElements = true;
                valueEnd = elementsArray(at, layout);
            } else {
                valueEnd = endOfValue(at);
            }
            if (!valueEnd)
                return std::nullopt;
            at = skipSpace(*valueEnd);
            if (is(at, ','))
                at = skipSpace(at + 1);
            else if (is(at, '}'))
                break;
            else
                return std::nullopt;
        }
        if (!foundElements)
            return std::nullopt;
        return layout;
    }

private:
    bool is(std::size_t at, char c) const { return at < text_.size() && text_[at] == c; }

    std::size_t skipSpace(std::size_t at) const {
        while (at < text_.size() && isJSONSpace(text_[at]))
            ++at;
        return at;
    }

    // From an opening quote to just past its closing one; a quote after an odd run of backslashes is
    // escaped.
    std::optional<std::size_t> endOfString(std::size_t at) const {
        std::size_t from = at + 1;
        for (;;) {
            const void* found =
                from < text_.size() ? std::memchr(text_.data() + from, '"', text_.size() - from) : nullptr;
            if (found == nullptr)
                return std::nullopt;
            const auto quote = static_cast<std::size_t>(static_cast<const char*>(found) - text_.data());
            std::size_t backslashes = 0;
            while (quote - backslashes > at + 1 && text_[quote - backslashes - 1] == '\\')
                ++backslashes;
            if (backslashes % 2 == 0)
                return quote + 1;
            from = quote + 1;
        }
    }

    // From an opening brace or bracket to just past the one that closes it; the kinds of brackets are
    // left for the parser to match.
    std::optional<std::size_t> endOfContainer(std::size_t at) const {
        std::size_t depth = 0;
        const auto* bytes = reinterpret_cast<const unsigned char*>(text_.data());
        const std::size_t size = text_.size();
        while (at < size) {
            while (at < size && !layoutStructural[bytes[at]])
                ++at;
            if (at == size)
                break;
            switch (text_[at]) {
            case '"': {
                const std::optional<std::size_t> end = endOfString(at);
                if (!end)
                    return std::nullopt;
                at = *end;
                continue;
            }
            case '{':
            case '[':
                ++depth;
                break;
            default:
                if (--depth == 0)
                    return at + 1;
                break;
            }
            ++at;
        }
        return std::nullopt;
    }

    std::optional<std::size_t> endOfValue(std::size_t at) const {
        if (at >= text_.size())
            return std::nullopt;
        const char c = text_[at];
        if (c == '"')
            return endOfString(at);
        if (c == '{' || c == '[')
            return endOfContainer(at);
        while (at < text_.size() && !isJSONSpace(text_[at]) && text_[at] != ',' && text_[at] != '}' &&
               text_[at] != ']')
            ++at;
        return at;
    }

    // Only whitespace, then one `separator`, then whitespace, from `from` to `to`.
    bool isGap(std::size_t from, std::size_t to, char separator) const {
        from = skipSpace(from);
        if (from >= to || text_[from] != separator)
            return false;
        return skipSpace(from + 1) >= to;
    }

    // The entries of the array opening at `at`, found block by block: quotes that no backslash escapes
    // open and close strings, and brackets outside strings nest. Between entries only a comma and
    // whitespace may stand, and every entry must be an object.
    std::optional<std::size_t> elementsArray(std::size_t at, ElementsArrayLayout& layout) const {
        if (!is(at, '['))
            return std::nullopt;
        layout.open = at;
        const std::size_t size = text_.size();
        std::size_t depth = 1;           // the array's own
        std::size_t gapFrom = at + 1;    // where the text since the last entry (or the bracket) begins
        bool escapedCarry = false;       // the block's first byte follows an unescaped backslash
        std::uint64_t inStringCarry = 0; // all ones when the block begins inside a string
        char padded[64];
        for (std::size_t block = at + 1; block < size; block += 64) {
            const char* bytes = text_.data() + block;
            if (size - block < 64) {
                std::memset(padded, ' ', sizeof padded);
                std::memcpy(padded, bytes, size - block);
                bytes = padded;
            }
            const LayoutBlockMasks masks = layoutMasksOf(bytes);
            std::uint64_t escaped = escapedCarry ? 1 : 0;
            escapedCarry = false;
            for (std::uint64_t backslashes = masks.backslashes; backslashes != 0;
                 backslashes &= backslashes - 1) {
                const int bit = std::countr_zero(backslashes);
                if ((escaped >> bit & 1) != 0)
                    continue;
                if (bit == 63)
                    escapedCarry = true;
                else
                    escaped |= std::uint64_t{2} << bit;
            }
            const std::uint64_t inString = prefixParity(masks.quotes & ~escaped) ^ inStringCarry;
            inStringCarry = (inString >> 63 & 1) != 0 ? ~std::uint64_t{0} : 0;
            const std::uint64_t opens = masks.opens & ~inString;
            const std::uint64_t closes = masks.closes & ~inString;
            // Deep inside an entry (its points, say) no bracket of the block can bring the depth back to
            // the array's: the block only changes the depth.
            const auto closeCount = static_cast<std::size_t>(std::popcount(closes));
            if (depth > closeCount + 1) {
                depth = depth + static_cast<std::size_t>(std::popcount(opens)) - closeCount;
                continue;
            }
            for (std::uint64_t brackets = opens | closes; brackets != 0; brackets &= brackets - 1) {
                const int bit = std::countr_zero(brackets);
                const std::size_t where = block + static_cast<std::size_t>(bit);
                if ((masks.opens >> bit & 1) != 0) {
                    if (depth == 1) {
                        if (text_[where] != '{')
                            return std::nullopt;
                        const bool first = layout.entries.empty();
                        if (first ? skipSpace(gapFrom) != where : !isGap(gapFrom, where, ','))
                            return std::nullopt;
                        layout.entries.push_back({where, 0});
                    }
                    ++depth;
                } else if (--depth == 1) {
                    layout.entries.back().end = where + 1;
                    gapFrom = where + 1;
                } else if (depth == 0) {
                    if (text_[where] != ']' || skipSpace(gapFrom) != where)
                        return std::nullopt;
                    layout.close = where;
                    return where + 1;
                }
            }
        }
        return std::nullopt;
    }

    std::string_view text_;
};

} // namespace

std::optional<ElementsArrayLayout> ElementsArrayLayout::find(std::string_view text) {
    return LayoutScan(text).run();
}

} // namespace vantiro
