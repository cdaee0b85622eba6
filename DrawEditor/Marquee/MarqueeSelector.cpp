#include "DrawEditor/Marquee/MarqueeSelector.hpp"

#include "DrawGeometry/Finite.hpp"
#include "DrawModel/Relationships/Groups/BoundLabels.hpp"
#include "Platform/Expected.hpp"

#include <algorithm>
#include <string>
#include <vector>

namespace vantiro {

namespace {

// False only when the element's stroked bounds are known and miss the rectangle; touching edges overlap.
// Curved lines and whatever cannot be computed go on to the narrow phase.
bool marqueeBroadPhasePasses(const ElementQuerySummary& summary, const Rect& rect) {
    if (summary.curvedLinear || !summary.strokedBounds)
        return true;
    const Rect& grown = *summary.strokedBounds;
    return !(grown.maxX() < rect.minX() || rect.maxX() < grown.minX() || grown.maxY() < rect.minY() ||
             rect.maxY() < grown.minY());
}

// The positions in the scene of the elements the marquee selects, in the scene's order.
template <class Queries>
std::vector<std::size_t> marqueeSelect(const SceneSnapshot& snapshot, const MarqueeSelection& marquee,
                                       double tolerance, Queries& queries) {
    std::vector<std::size_t> chosen;
    if (!(tolerance > 0) || !Finite::isFinite(tolerance))
        return chosen;
    const Scalar regionTolerance = VANTIRO_MUST(Scalar::make(tolerance));
    // The label question is asked only of elements the rectangle may select: it is the one condition that
    // needs lookups in the scene, and the order of the conditions does not change the answer.
    BoundLabels labels(snapshot);
    const ElementList& elements = snapshot.elements;
    for (std::size_t position = 0; position < elements.size(); ++position) {
        const Element& element = elements[position];
        const ElementQuerySummary& summary = queries.summary(position, element);
        if (summary.skippedByPolicy || !marqueeBroadPhasePasses(summary, marquee.rect))
            continue;
        if (summary.namesContainer && queries.isBoundLabel(position, element, labels))
            continue;
        if (queries.meetsRegion(position, element, marquee.rect, marquee.mode, regionTolerance))
            chosen.push_back(position);
    }
    return chosen;
}

// The scene's parts are scattered in memory, and reading each identifier cold dominates building a set of
// thousands: the identifiers' records are fetched well ahead of their turn, and their texts (held apart
// when long) a few turns later, once the records have arrived. The set is built at its final size.
std::unordered_set<ElementID> marqueeIDSet(const ElementList& elements,
                                           const std::vector<std::size_t>& chosen) {
    constexpr std::size_t recordLookahead = 16;
    constexpr std::size_t textLookahead = 8;
    std::unordered_set<ElementID> selected;
    selected.reserve(chosen.size());
    for (std::size_t i = 0; i < chosen.size(); ++i) {
        if (i + recordLookahead < chosen.size())
            __builtin_prefetch(&elements[chosen[i + recordLookahead]].id());
        if (i + textLookahead < chosen.size())
            __builtin_prefetch(elements[chosen[i + textLookahead]].id().rawValue().data());
        selected.insert(elements[chosen[i]].id());
    }
    return selected;
}

} // namespace

namespace MarqueeSelector {

std::optional<Scalar> tolerance(double forZoom) {
    if (!(forZoom > 0))
        return std::nullopt;
    const double quotient = 0.25 / forZoom;
    if (!Finite::isFinite(quotient))
        return std::nullopt;
    return Scalar::make(std::max(quotient, 1e-9));
}

std::unordered_set<ElementID> selectedIDs(const SceneSnapshot& snapshot, const MarqueeSelection& marquee,
                                          double tolerance) {
    FreshElementQueries queries;
    return marqueeIDSet(snapshot.elements, marqueeSelect(snapshot, marquee, tolerance, queries));
}

std::unordered_set<ElementID> selectedIDs(const SceneSnapshot& snapshot, const MarqueeSelection& marquee,
                                          double tolerance, ElementQueryCache& cache) {
    return marqueeIDSet(snapshot.elements, selectedPositions(snapshot, marquee, tolerance, cache));
}

std::vector<std::size_t> selectedPositions(const SceneSnapshot& snapshot, const MarqueeSelection& marquee,
                                           double tolerance, ElementQueryCache& cache) {
    cache.prepare(snapshot.elements);
    return marqueeSelect(snapshot, marquee, tolerance, cache);
}

} // namespace MarqueeSelector

} // namespace vantiro
