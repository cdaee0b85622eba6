#include "DrawEditor/Marquee/MarqueeSelector.hpp"

#include "DrawGeometry/Finite.hpp"
#include "DrawModel/Relationships/Groups/BoundLabels.hpp"

#include <algorithm>
#include <string>
#include <vector>

namespace vantiro {

namespace {

// Each element's summary and render outcome computed afresh.
struct MarqueeFreshQueries {
    ElementQuerySummary current;
    std::optional<RenderElementOutcome> outcome;

    const ElementQuerySummary& summary(std::size_t, const Element& element) {
        current = ElementQueries::summarize(element);
        return current;
    }
    bool meetsRegion(std::size_t, const Element& element, const Rect& rect, PathRegionMode mode,
                     Scalar tolerance) {
        const RenderElement* rendered = ElementQueries::rendered(element, outcome);
        return rendered != nullptr &&
               ElementQueries::regionTest(*rendered, ElementQueries::regionFacts(*rendered), rect, mode,
                                          tolerance);
    }
    bool isBoundLabel(std::size_t, const Element& element, BoundLabels& labels) {
        return labels.isBoundLabel(element);
    }
};

// False only when the element's stroked bounds are known and miss the rectangle; touching edges overlap.
// Curved lines and whatever cannot be computed go on to the narrow phase.
bool marqueeBroadPhasePasses(const ElementQuerySummary& summary, const Rect& rect) {
    if (summary.curvedLinear || !summary.strokedBounds)
        return true;
    const Rect& grown = *summary.strokedBounds;
    return !(grown.maxX() < rect.minX() || rect.maxX() < grown.minX() || grown.maxY() < rect.minY() ||
             rect.maxY() < grown.minY());
}

// The scene's parts are scattered in memory, and reading each identifier cold dominates building a set of
// thousands: the walk notes where each chosen identifier lives (reading the element's own slot, which it
// has just visited), then the identifiers' records are fetched well ahead of their turn, and their texts
// (held apart when long) a few turns later, once the records have arrived.
std::unordered_set<ElementID> marqueeIDSet(const std::vector<const ElementID*>& chosen) {
    constexpr std::size_t recordLookahead = 16;
    constexpr std::size_t textLookahead = 8;
    std::unordered_set<ElementID> selected;
    selected.reserve(chosen.size());
    for (std::size_t i = 0; i < chosen.size(); ++i) {
        if (i + recordLookahead < chosen.size())
            __builtin_prefetch(chosen[i + recordLookahead]);
        if (i + textLookahead < chosen.size())
            __builtin_prefetch(chosen[i + textLookahead]->rawValue().data());
        selected.insert(*chosen[i]);
    }
    return selected;
}

template <class Queries>
std::unordered_set<ElementID> marqueeSelect(const SceneSnapshot& snapshot, const MarqueeSelection& marquee,
                                            double tolerance, Queries& queries) {
    if (!(tolerance > 0) || !Finite::isFinite(tolerance))
        return {};
    const Scalar regionTolerance = *Scalar::make(tolerance);
    // The label question is asked only of elements the rectangle may select: it is the one condition that
    // needs lookups in the scene, and the order of the conditions does not change the answer.
    BoundLabels labels(snapshot);
    const ElementList& elements = snapshot.elements;
    std::vector<const ElementID*> chosen;
    for (std::size_t position = 0; position < elements.size(); ++position) {
        const Element& element = elements[position];
        const ElementQuerySummary& summary = queries.summary(position, element);
        if (summary.skippedByPolicy || !marqueeBroadPhasePasses(summary, marquee.rect))
            continue;
        if (summary.namesContainer && queries.isBoundLabel(position, element, labels))
            continue;
        if (queries.meetsRegion(position, element, marquee.rect, marquee.mode, regionTolerance))
            chosen.push_back(&element.id());
    }
    return marqueeIDSet(chosen);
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
    MarqueeFreshQueries queries;
    return marqueeSelect(snapshot, marquee, tolerance, queries);
}

std::unordered_set<ElementID> selectedIDs(const SceneSnapshot& snapshot, const MarqueeSelection& marquee,
                                          double tolerance, ElementQueryCache& cache) {
    cache.prepare(snapshot.elements);
    return marqueeSelect(snapshot, marquee, tolerance, cache);
}

} // namespace MarqueeSelector

} // namespace vantiro
