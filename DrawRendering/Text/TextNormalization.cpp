#include "DrawRendering/Text/TextNormalization.hpp"

#include "Platform/Unicode/Unicode.hpp"

namespace vantiro {

namespace TextNormalization {

NormalizedText normalize(std::string_view source) {
    std::u16string displayUnits;
    return normalize(source, displayUnits);
}

NormalizedText normalize(std::string_view source, std::u16string& displayUnits) {
    NormalizedText result;
    // Most text has no tab or line break: then the display is the source itself (a valid source comes
    // back from UTF-16 byte for byte), one identity run and one logical line.
    if (source.find_first_of("\t\n\r") == std::string_view::npos && Unicode::isValidUtf8(source)) {
        displayUnits = Unicode::toUtf16(source);
        const auto length = static_cast<std::int64_t>(displayUnits.size());
        result.display = std::string(source);
        if (length > 0)
            result.map.runs.push_back(TextSourceRun{TextRange{0, length}, TextRange{0, length}});
        result.logicalLines.push_back(TextRange{0, length});
        return result;
    }

    std::int64_t s = 0;         // UTF-16 offset in the source
    std::int64_t d = 0;         // UTF-16 offset in the display
    std::int64_t lineStart = 0; // display offset where the current logical line began

    std::vector<TextSourceRun>& runs = result.map.runs;
    auto addRun = [&](std::int64_t sourceLength, std::int64_t displayLength) {
        const TextSourceRun run{TextRange{s, sourceLength}, TextRange{d, displayLength}};
        if (!runs.empty()) {
            TextSourceRun& last = runs.back();
            if (last.isIdentity() && run.isIdentity() && last.source.upperBound() == s &&
                last.display.upperBound() == d) {
                last.source.length += sourceLength;
                last.display.length += displayLength;
                return;
            }
        }
        runs.push_back(run);
    };
    auto closeLine = [&] {
        result.logicalLines.push_back(TextRange{lineStart, d - lineStart});
        d += 1;
        lineStart = d;
    };

    const std::u16string units = Unicode::toUtf16(source);
    const std::size_t count = units.size();
    std::u16string display;
    display.reserve(count);
    for (std::size_t i = 0; i < count;) {
        const char16_t unit = units[i];
        if (unit == u'\t') {
            addRun(1, 8);
            display.append(8, u' ');
            s += 1;
            d += 8;
            i += 1;
        } else if (unit == u'\n' || unit == u'\r') {
            const std::int64_t consumed = unit == u'\r' && i + 1 < count && units[i + 1] == u'\n' ? 2 : 1;
            addRun(consumed, 1);
            display.push_back(u'\n');
            closeLine();
            s += consumed;
            i += static_cast<std::size_t>(consumed);
        } else {
            // A scalar above U+FFFF is a surrogate pair: two units on both sides.
            const std::int64_t width = (unit >= 0xD800 && unit < 0xDC00 && i + 1 < count) ? 2 : 1;
            addRun(width, width);
            display.append(units, i, static_cast<std::size_t>(width));
            s += width;
            d += width;
            i += static_cast<std::size_t>(width);
        }
    }
    result.display = Unicode::fromUtf16(display);
    result.logicalLines.push_back(TextRange{lineStart, d - lineStart});
    displayUnits = std::move(display);
    return result;
}

} // namespace TextNormalization

} // namespace vantiro
