#include "DrawPersistence/Document/ElementsArrayLayout.hpp"

#include "Platform/Concurrency/Executor.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace vantiro {

namespace {

// Arrays from this size on are scanned in stretches on the threads given.
constexpr std::size_t splitLayoutBytes = std::size_t{1} << 20;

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
    LayoutScan(std::string_view text, Executor* executor, int width)
        : text_(text), executor_(executor), threads_(Executor::threadsFor(executor, width)) {}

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

    enum class ChunkEnd : unsigned char { reachedLimit, closed, failed };

    // The entries found in one stretch of the array, and how the stretch ended.
    struct ChunkScan {
        std::vector<ElementsArrayLayout::Entry> entries;
        std::size_t close = 0;
        ChunkEnd end = ChunkEnd::failed;
    };

    // The entries of the array from `from` (just past its opening bracket, or an entry's opening brace
    // at the array's own depth) on, found block by block: quotes that no backslash escapes open and close
    // strings, and brackets outside strings nest. Between entries only a comma and whitespace may stand,
    // and every entry must be an object. Stops at the array's closing bracket, or, given a `limit`, at an
    // entry beginning exactly there; passing the limit any other way fails.
    ChunkScan scanChunk(std::size_t from, std::size_t limit) const {
        ChunkScan scan;
        const std::size_t size = text_.size();
        std::size_t depth = 1;           // the array's own
        std::size_t gapFrom = from;      // where the text since the last entry (or the bracket) begins
        bool escapedCarry = false;       // the block's first byte follows an unescaped backslash
        std::uint64_t inStringCarry = 0; // all ones when the block begins inside a string
        char padded[64];
        const auto gapBefore = [&](std::size_t where) {
            return scan.entries.empty() ? skipSpace(gapFrom) == where : isGap(gapFrom, where, ',');
        };
        for (std::size_t block = from; block < size && block <= limit; block += 64) {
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
                if (where > limit)
                    return scan;
                if ((masks.opens >> bit & 1) != 0) {
                    if (depth == 1) {
                        if (text_[where] != '{' || !gapBefore(where))
                            return scan;
                        if (where == limit) {
                            scan.end = ChunkEnd::reachedLimit;
                            return scan;
                        }
                        scan.entries.push_back({where, 0});
                    } else if (where == limit) {
                        return scan;
                    }
                    ++depth;
                } else if (--depth == 1) {
                    scan.entries.back().end = where + 1;
                    gapFrom = where + 1;
                } else if (depth == 0) {
                    if (text_[where] != ']' || skipSpace(gapFrom) != where)
                        return scan;
                    scan.close = where;
                    scan.end = ChunkEnd::closed;
                    return scan;
                }
            }
        }
        return scan;
    }

    // Where the scans of a long array may begin besides its start: an entry's opening brace after
    // "}," near each of `count` evenly spaced points. Only a guess: a brace inside a string can look so
    // too, which the scan of the stretch before it then finds out.
    std::vector<std::size_t> chunkStarts(std::size_t from, std::size_t count) const {
        std::vector<std::size_t> starts;
        const std::size_t size = text_.size();
        for (std::size_t k = 1; k < count; ++k) {
            std::size_t at =
                std::max(from + (size - from) / count * k, starts.empty() ? from : starts.back() + 1);
            const std::size_t searchEnd = std::min(size, at + (std::size_t{64} << 10));
            while (at < searchEnd) {
                const void* found = std::memchr(text_.data() + at, ',', searchEnd - at);
                if (found == nullptr) {
                    at = searchEnd;
                    break;
                }
                const auto comma = static_cast<std::size_t>(static_cast<const char*>(found) - text_.data());
                std::size_t before = comma;
                while (before > from && isJSONSpace(text_[before - 1]))
                    --before;
                const std::size_t after = skipSpace(comma + 1);
                if (before > from && text_[before - 1] == '}' && is(after, '{')) {
                    starts.push_back(after);
                    break;
                }
                at = comma + 1;
            }
        }
        return starts;
    }

    std::optional<std::size_t> elementsArray(std::size_t at, ElementsArrayLayout& layout) const {
        if (!is(at, '['))
            return std::nullopt;
        layout.open = at;
        if (threads_ > 1 && text_.size() - at >= splitLayoutBytes) {
            // Stretches scanned side by side; each but the last must end exactly where the next begins.
            const std::vector<std::size_t> starts = chunkStarts(at + 1, static_cast<std::size_t>(threads_));
            std::vector<ChunkScan> scans(starts.size() + 1);
            executor_->run(
                scans.size(),
                [&](std::size_t k) {
                    scans[k] = scanChunk(k == 0 ? at + 1 : starts[k - 1],
                                         k < starts.size() ? starts[k] : std::string_view::npos);
                },
                threads_);
            bool joined = scans.back().end == ChunkEnd::closed;
            for (std::size_t k = 0; k + 1 < scans.size(); ++k)
                joined = joined && scans[k].end == ChunkEnd::reachedLimit;
            if (joined) {
                for (ChunkScan& scan : scans)
                    layout.entries.insert(layout.entries.end(), scan.entries.begin(), scan.entries.end());
                layout.close = scans.back().close;
                return layout.close + 1;
            }
        }
        ChunkScan whole = scanChunk(at + 1, std::string_view::npos);
        if (whole.end != ChunkEnd::closed)
            return std::nullopt;
        layout.entries = std::move(whole.entries);
        layout.close = whole.close;
        return whole.close + 1;
    }

    std::string_view text_;
    Executor* executor_;
    int threads_; // the stretches a long array is cut into
};

} // namespace

std::optional<ElementsArrayLayout> ElementsArrayLayout::find(std::string_view text, Executor* executor,
                                                             int width) {
    return LayoutScan(text, executor, width).run();
}

} // namespace vantiro
