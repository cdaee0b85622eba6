// What the pointer queries of the select tool (the scene hit test, the marquee) derive from each element:
// whether the policy skips it, whether it is a curved line, its bounds grown by half its stroke width for
// their broad phase, and its render outcome for their precise test. Both run on every pointer event over
// the whole scene while the scene rarely changes, so a canvas keeps one cache and hands it to every query:
// an entry is reused while the element at that place holds the very same stored parts (the scene shares
// unchanged elements between snapshots, and an edit always replaces the parts these answers come from),
// and rebuilt the first time it does not. An entry keeps a copy of its element, so that storage cannot be
// reused by another element while the entry stands; a walk then reads only the scene's element list and
// the cache's own table, never each element's scattered parts. One per canvas, main thread only.
#pragma once

#include "DrawGeometry/Rect.hpp"
#include "DrawModel/Element/Element.hpp"
#include "DrawRendering/Scene/RenderElement.hpp"

#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

namespace vantiro {

struct ElementQuerySummary {
    // Deleted, locked or of the unsupported kind.
    bool skippedByPolicy = false;
    // A line or arrow drawn as a curve (roundness type 1, 2 or 3): it can leave the box of its points.
    bool curvedLinear = false;
    // The scene bounds grown by half the stroke width, for elements neither skipped nor curved; none when
    // the bounds, the half width or the growth cannot be computed, which leaves the decision to the
    // precise test.
    std::optional<Rect> strokedBounds;
};

namespace ElementQueries {
ElementQuerySummary summarize(const Element& element);
// The element built without its bound label; null for an omitted element. The outcome lives in `holder`.
const RenderElement* rendered(const Element& element, std::optional<RenderElementOutcome>& holder);
// False when the rendered element's visual bounds, grown by the reach, are clear of the point or the
// rectangle (by a small margin for rounding): everything the renderer's hit and region tests look at (the
// paths' control points grown by half their stroke width, text frames) lies within those bounds, so they
// would answer false. True when the element has no visual bounds.
bool mayReach(const RenderElement& element, Point point, Scalar reach);
bool mayReach(const RenderElement& element, const Rect& rect, Scalar reach);
} // namespace ElementQueries

class ElementQueryCache {
public:
    ElementQueryCache() = default;
    ElementQueryCache(const ElementQueryCache&) = delete;
    ElementQueryCache& operator=(const ElementQueryCache&) = delete;

    // Fits the table to a scene of that many elements before a walk; entries at positions that remain
    // stay, to be checked against the elements found there.
    void prepare(std::size_t elementCount);
    // As ElementQueries::summarize, for the element at that position of the scene being walked.
    const ElementQuerySummary& summary(std::size_t position, const Element& element);
    // As ElementQueries::rendered; the pointer stays valid until the entry is rebuilt.
    const RenderElement* rendered(std::size_t position, const Element& element);

    // Entries whose element has been seen, for tests and benchmarks.
    std::size_t entryCount() const;
    // Entries that hold a render outcome.
    std::size_t renderedCount() const;

private:
    struct Retained {
        Element element;
        std::optional<RenderElementOutcome> outcome;
    };
    struct Entry {
        const ElementCommon* common = nullptr;
        const ElementKind* kind = nullptr;
        ElementQuerySummary summary;
        std::unique_ptr<Retained> retained;
    };

    Entry& entry(std::size_t position, const Element& element);

    std::vector<Entry> entries_;
};

} // namespace vantiro
