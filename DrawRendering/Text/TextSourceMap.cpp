/*
 * Converts offsets between stored and displayed text with one linear scan over the ordered runs,
 * shared by both directions.
 */
#include "DrawRendering/Text/TextSourceMap.hpp"

namespace vantiro {
namespace {

// Maps an offset from one side of the runs to the other; `from` and `to` pick the sides.
template <typename From, typename To>
std::int64_t mapThroughRuns(const std::vector<TextSourceRun>& runs, std::int64_t offset, From from, To to) {
    for (const TextSourceRun& run : runs) {
        const TextRange& origin = from(run);
        // An offset at a run's end belongs to the next run: in "a\tb", source 2 maps to display 9.
        if (origin.upperBound() <= offset)
            continue;
        // Inside a tab there is no matching unit, so display 4 in "a\tb" falls back to source 1.
        if (offset > origin.location && run.isIdentity())
            return to(run).location + (offset - origin.location);
        return to(run).location;
    }
    // Empty text has no runs.
    return runs.empty() ? 0 : to(runs.back()).upperBound();
}

const TextRange& sourceSide(const TextSourceRun& run) {
    return run.source;
}
const TextRange& displaySide(const TextSourceRun& run) {
    return run.display;
}

} // namespace

std::int64_t TextSourceMap::displayOffset(std::int64_t sourceOffset) const {
    return mapThroughRuns(runs, sourceOffset, sourceSide, displaySide);
}

std::int64_t TextSourceMap::sourceOffset(std::int64_t displayOffset) const {
    return mapThroughRuns(runs, displayOffset, displaySide, sourceSide);
}

} // namespace vantiro
