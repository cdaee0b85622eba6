#include "DrawEditor/Text/TextSoftWrapMap.hpp"

#include "Platform/Text/TextBoundaries.hpp"
#include "Platform/Unicode/Unicode.hpp"

#include <cstdint>
#include <vector>

namespace vantiro {

namespace TextSoftWrapMap {

namespace {

constexpr char16_t lineFeed = u'\n';

// White space a wrap may drop or stand in for: any but a line break, which the typed text authored.
bool isSpace(char16_t unit) {
    return unit != lineFeed && !(unit >= 0xD800 && unit <= 0xDFFF) && Text::isWhiteSpace(unit);
}

bool isTrailingSurrogate(char16_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

class SpanWriter {
public:
    // Source and display units that match one for one.
    void same(std::int64_t source, std::int64_t display) {
        if (!spans_.empty()) {
            TextEditSpan& last = spans_.back();
            if (!last.breakKind && last.source.length == last.display.length &&
                last.source.upperBound() == source && last.display.upperBound() == display) {
                ++last.source.length;
                ++last.display.length;
                return;
            }
        }
        spans_.push_back(TextEditSpan{TextRange{source, 1}, TextRange{display, 1}, std::nullopt});
    }
    void add(TextEditSpan span) { spans_.push_back(span); }
    std::vector<TextEditSpan> finish() && { return std::move(spans_); }

private:
    std::vector<TextEditSpan> spans_;
};

} // namespace

std::optional<TextEditMap> between(const std::string& source, const std::string& display) {
    const std::u16string typed = Unicode::toUtf16(source);
    const std::u16string shown = Unicode::toUtf16(display);
    const auto typedLength = static_cast<std::int64_t>(typed.size());
    const auto shownLength = static_cast<std::int64_t>(shown.size());
    SpanWriter spans;
    std::int64_t i = 0;
    std::int64_t j = 0;
    while (j < shownLength) {
        if (i < typedLength && typed[i] == shown[j]) {
            spans.same(i, j);
            ++i;
            ++j;
            continue;
        }
        if (shown[j] != lineFeed)
            return std::nullopt;
        // A break the typed text does not hold here: it stands in for the white space before it, less
        // what the next line still shows, or for an authored break whose line lost its trailing spaces.
        std::int64_t spaceEnd = i;
        while (spaceEnd < typedLength && isSpace(typed[spaceEnd]))
            ++spaceEnd;
        if (spaceEnd < typedLength && typed[spaceEnd] == lineFeed) {
            spans.add(TextEditSpan{TextRange{i, spaceEnd + 1 - i}, TextRange{j, 1},
                                   TextDisplayBreakKind::authored});
            i = spaceEnd + 1;
            ++j;
            continue;
        }
        // A wrap ends a line that holds something and starts one that does: never an empty line.
        if (j == 0 || shown[j - 1] == lineFeed || j + 1 >= shownLength || shown[j + 1] == lineFeed)
            return std::nullopt;
        std::int64_t kept = 0;
        while (j + 1 + kept < shownLength && kept < spaceEnd - i && isSpace(shown[j + 1 + kept]))
            ++kept;
        const std::int64_t dropped = spaceEnd - i - kept;
        if (dropped == 0 && i < typedLength && isTrailingSurrogate(typed[i]))
            return std::nullopt;
        spans.add(TextEditSpan{TextRange{i, dropped}, TextRange{j, 1}, TextDisplayBreakKind::materialized});
        i += dropped;
        ++j;
    }
    // White space dropped at the very end.
    for (std::int64_t k = i; k < typedLength; ++k)
        if (!isSpace(typed[k]))
            return std::nullopt;
    if (i < typedLength)
        spans.add(TextEditSpan{TextRange{i, typedLength - i}, TextRange{shownLength, 0}, std::nullopt});
    return TextEditMap(std::move(spans).finish(), source, display);
}

} // namespace TextSoftWrapMap

} // namespace vantiro
