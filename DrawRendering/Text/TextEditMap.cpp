/*
 * Pairs stretches of stored text with stretches of displayed text in an ordered list of spans, and
 * walks that list in either direction to map offsets and ranges. Layout lines become display
 * segments, `build` cuts these along the normalisation runs into spans and joins neighbours, and
 * the offset and range queries share two walks, one for each affinity. A walk stops at the first
 * span that settles the offset, so the spans must ascend on both sides. Those queries clamp and
 * snap before the walk and again after it.
 */
#include "DrawRendering/Text/TextEditMap.hpp"

#include "Platform/Text/TextBoundaries.hpp"
#include "Platform/Unicode/Unicode.hpp"

#include <algorithm>
#include <cstdint>

namespace vantiro {
namespace {

// Tells whether an offset inside the span can be carried over by its distance from the start. A
// break does not qualify even with one unit on both sides, which also keeps `build` from merging
// it into text and losing its kind.
bool mapsUnitForUnit(const TextEditSpan& span) {
    return !span.breakKind && span.source.length == span.display.length;
}

// The two sides of a span, so that one walk serves both directions.
struct Sides {
    const TextRange& (*from)(const TextEditSpan&);
    const TextRange& (*to)(const TextEditSpan&);
};
const TextRange& sourceOf(const TextEditSpan& span) {
    return span.source;
}
const TextRange& displayOf(const TextEditSpan& span) {
    return span.display;
}
constexpr Sides sourceToDisplay{sourceOf, displayOf};
constexpr Sides displayToSource{displayOf, sourceOf};

// The downstream place of an offset: the start of the first span that ends after it. `none` when no
// span does.
std::int64_t mapDownstream(const std::vector<TextEditSpan>& spans, std::int64_t offset, Sides sides,
                           std::int64_t none) {
    for (const TextEditSpan& span : spans) {
        const TextRange& from = sides.from(span);
        // This also skips a span that is empty on the `from` side and sits at the offset, such as
        // white space dropped at the end of the display.
        if (from.upperBound() <= offset)
            continue;
        // In a span of unequal lengths an inner place has no counterpart, so the span's start is
        // answered: with source [3,4) shown as display [3,7), display offset 5 maps to source 3.
        if (offset > from.location && mapsUnitForUnit(span))
            return sides.to(span).location + (offset - from.location);
        return sides.to(span).location;
    }
    return none;
}

// The upstream place of an offset: the end of the last span that ends at or before it, unless the offset
// lies inside a span.
std::int64_t mapUpstream(const std::vector<TextEditSpan>& spans, std::int64_t offset, Sides sides) {
    std::int64_t kept = 0;
    for (const TextEditSpan& span : spans) {
        const TextRange& from = sides.from(span);
        // The strict `<` leaves out a span that starts at the offset, even an empty one. With
        // source [0,2) on display [0,2) and dropped source [2,4) on display [2,2), display offset
        // 2 gives 2 here, while `mapDownstream` gives `none`, the source length 4.
        if (from.location < offset && from.upperBound() <= offset) {
            kept = sides.to(span).upperBound();
            continue;
        }
        if (from.location < offset && offset < from.upperBound())
            return sides.to(span).location + (mapsUnitForUnit(span) ? offset - from.location : 0);
        return kept;
    }
    return kept;
}

// location + length without overflow: a sum past the range of the type saturates.
std::int64_t saturatingEnd(TextRange range) {
    std::int64_t end = 0;
    if (__builtin_add_overflow(range.location, range.length, &end))
        return range.length > 0 ? INT64_MAX : INT64_MIN;
    return end;
}

std::int64_t clampTo(std::int64_t offset, std::int64_t length) {
    return std::clamp<std::int64_t>(offset, 0, length);
}

// The offset must be clamped first: a negative one would become a huge value in the cast to
// `size_t`.
std::int64_t snapDown(const std::u16string& text, std::int64_t offset) {
    return static_cast<std::int64_t>(Text::characterStartAtOrBefore(text, static_cast<std::size_t>(offset)));
}

std::int64_t snapUp(const std::u16string& text, std::int64_t offset) {
    return static_cast<std::int64_t>(Text::characterEndAtOrAfter(text, static_cast<std::size_t>(offset)));
}

// A range of the normalised text as a range of the stored text.
TextRange storedRange(const std::vector<TextSourceRun>& runs, TextRange normalized) {
    // The `display` side of a run is compared with normalised offsets here, not with offsets in
    // the wrapped display.
    const std::int64_t location = normalized.location;
    std::int64_t start = runs.empty() ? 0 : runs.back().source.upperBound();
    for (const TextSourceRun& run : runs) {
        if (run.display.upperBound() <= location)
            continue;
        start = run.source.location;
        if (location > run.display.location && run.isIdentity())
            start += location - run.display.location;
        break;
    }
    const std::int64_t e = normalized.upperBound();
    std::int64_t end = 0;
    for (const TextSourceRun& run : runs) {
        // A run that changes length counts whole once the range reaches its end: with a run of
        // source [2,4) on normalised [2,3), the range {2,1} becomes the stored range {2,2}.
        if (run.display.location < e && run.display.upperBound() <= e) {
            end = run.source.upperBound();
            continue;
        }
        if (run.display.location < e && e < run.display.upperBound())
            end = run.source.location + (run.isIdentity() ? e - run.display.location : 0);
        break;
    }
    return TextRange{start, std::max<std::int64_t>(0, end - start)};
}

// Maps a range across the spans: its start downstream, snapped down; its end upstream, snapped up.
TextRange mapRange(const std::vector<TextEditSpan>& spans, TextRange range, Sides sides,
                   const std::u16string& fromText, std::int64_t fromLength, const std::u16string& toText,
                   std::int64_t toLength) {
    const std::int64_t start = snapDown(fromText, clampTo(range.location, fromLength));
    // The `max` turns a negative length into an empty range, and the saturated end lets a huge
    // length reach the end of the text instead of wrapping round.
    const std::int64_t end =
        snapUp(fromText, clampTo(std::max(range.location, saturatingEnd(range)), fromLength));
    const std::int64_t mappedStart =
        snapDown(toText, clampTo(mapDownstream(spans, start, sides, toLength), toLength));
    const std::int64_t mappedEnd = snapUp(toText, clampTo(mapUpstream(spans, end, sides), toLength));
    // An empty range can map to an end before its start, because the two walks lean opposite ways.
    // With source [2,4) dropped at display [2,2), display {2,0} maps to 4 and 2 and is answered as
    // {4,0}.
    return TextRange{mappedStart, std::max<std::int64_t>(0, mappedEnd - mappedStart)};
}

} // namespace

// The lengths are measured on the members, since the parameters have been moved from by then; this
// relies on the texts being declared before the lengths.
TextEditMap::TextEditMap(std::vector<TextEditSpan> spans, std::string source, std::string display)
    : spans_(std::move(spans)), source_(std::move(source)), display_(std::move(display)),
      sourceLength_(static_cast<std::int64_t>(Unicode::utf16Length(source_))),
      displayLength_(static_cast<std::int64_t>(Unicode::utf16Length(display_))) {}

std::vector<TextDisplaySegment>
TextEditMap::displaySegments(const std::vector<TextDisplayLineExtent>& lines) {
    std::vector<TextDisplaySegment> segments;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const TextDisplayLineExtent& line = lines[i];
        // An empty line gets a segment too, but `build` finds no run that overlaps it and makes no
        // span for it.
        segments.push_back(TextDisplaySegment{line.normalized, line.display, std::nullopt});
        const TextRange normalizedEnd{line.normalized.upperBound(), 0};
        if (i + 1 < lines.size()) {
            // The break takes in the white space dropped before it, plus one unit for an authored
            // line feed. A wrapped line with normalised {0,5} and one dropped space gives {5,1}; a
            // wrap inside a word gives {5,0}. Either way the break is one unit in the display.
            segments.push_back(TextDisplaySegment{
                TextRange{normalizedEnd.location, line.dropped + (line.endsLogicalLine ? 1 : 0)},
                TextRange{line.display.upperBound(), 1},
                line.endsLogicalLine ? TextDisplayBreakKind::authored : TextDisplayBreakKind::materialized});
        } else if (line.dropped >= 1) {
            // No break follows the last line, so its dropped white space gets a segment of its own
            // with no display width; without it those stored units would belong to no span.
            segments.push_back(TextDisplaySegment{TextRange{normalizedEnd.location, line.dropped},
                                                  TextRange{line.display.upperBound(), 0}, std::nullopt});
        }
    }
    return segments;
}

TextEditMap TextEditMap::build(std::string source, std::string display, const TextSourceMap& sourceMap,
                               const std::vector<TextDisplaySegment>& segments) {
    const std::vector<TextSourceRun>& runs = sourceMap.runs;
    std::vector<TextEditSpan> spans;
    for (const TextDisplaySegment& segment : segments) {
        // Such a segment stays one span, because its units do not correspond one to one and
        // cutting it along the runs would have no matching cut in the display.
        if (segment.breakKind || segment.normalized.length != segment.display.length) {
            spans.push_back(
                TextEditSpan{storedRange(runs, segment.normalized), segment.display, segment.breakKind});
            continue;
        }
        const std::int64_t nl = segment.normalized.location;
        const std::int64_t ne = segment.normalized.upperBound();
        for (const TextSourceRun& run : runs) {
            const std::int64_t a = std::max(nl, run.display.location);
            const std::int64_t b = std::min(ne, run.display.upperBound());
            if (a >= b)
                continue;
            // A run that changes length cannot be divided. The segment where it starts takes its
            // whole source, and a later segment gets an empty range at its end, so stored text is
            // not counted twice: for source [3,4) on normalised [3,7) and a segment from 5, the
            // source is {4,0}.
            TextRange stored;
            if (run.isIdentity())
                stored = TextRange{run.source.location + a - run.display.location, b - a};
            else if (run.display.location < nl)
                stored = TextRange{run.source.upperBound(), 0};
            else
                stored = run.source;
            spans.push_back(
                TextEditSpan{stored, TextRange{segment.display.location + a - nl, b - a}, std::nullopt});
        }
    }

    std::vector<TextEditSpan> merged;
    for (const TextEditSpan& span : spans) {
        if (!merged.empty()) {
            TextEditSpan& last = merged.back();
            // Joins only neighbours that touch on both sides, so an offset inside the joined span
            // still maps by its distance: [0,3) and [3,5) on both sides become [0,5).
            if (mapsUnitForUnit(last) && mapsUnitForUnit(span) &&
                last.source.upperBound() == span.source.location &&
                last.display.upperBound() == span.display.location) {
                last.source.length += span.source.length;
                last.display.length += span.display.length;
                continue;
            }
        }
        merged.push_back(span);
    }
    return TextEditMap(std::move(merged), std::move(source), std::move(display));
}

// Affinity matters where one source offset has two display places. For "abcd" wrapped as "ab",
// line feed, "cd", source offset 2 is display 2 upstream, at the end of the first line, and 3
// downstream, at the start of the second.
std::int64_t TextEditMap::displayOffset(std::int64_t sourceOffset, TextOffsetAffinity affinity) const {
    const std::u16string source = Unicode::toUtf16(source_);
    const std::int64_t s = snapDown(source, clampTo(sourceOffset, sourceLength_));
    const std::int64_t mapped = affinity == TextOffsetAffinity::downstream
                                    ? mapDownstream(spans_, s, sourceToDisplay, displayLength_)
                                    : mapUpstream(spans_, s, sourceToDisplay);
    // Snapped again, because a character boundary in one text may map to the middle of a character
    // in the other.
    return snapDown(Unicode::toUtf16(display_), clampTo(mapped, displayLength_));
}

std::int64_t TextEditMap::sourceOffset(std::int64_t displayOffset, TextOffsetAffinity affinity) const {
    const std::u16string display = Unicode::toUtf16(display_);
    const std::int64_t d = snapDown(display, clampTo(displayOffset, displayLength_));
    const std::int64_t mapped = affinity == TextOffsetAffinity::downstream
                                    ? mapDownstream(spans_, d, displayToSource, sourceLength_)
                                    : mapUpstream(spans_, d, displayToSource);
    return snapDown(Unicode::toUtf16(source_), clampTo(mapped, sourceLength_));
}

TextRange TextEditMap::sourceRange(TextRange displayRange) const {
    return mapRange(spans_, displayRange, displayToSource, Unicode::toUtf16(display_), displayLength_,
                    Unicode::toUtf16(source_), sourceLength_);
}

TextRange TextEditMap::displayRange(TextRange sourceRange) const {
    return mapRange(spans_, sourceRange, sourceToDisplay, Unicode::toUtf16(source_), sourceLength_,
                    Unicode::toUtf16(display_), displayLength_);
}

std::optional<TextDisplayBreakKind> TextEditMap::breakKind(std::int64_t displayOffset) const {
    // Matches only the offset where the break starts; the offset just after it belongs to the next
    // line.
    for (const TextEditSpan& span : spans_)
        if (span.display.location == displayOffset && span.breakKind)
            return span.breakKind;
    return std::nullopt;
}

} // namespace vantiro
