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

#include "DrawGeometry/PathRegionMode.hpp"
#include "DrawGeometry/Rect.hpp"
#include "DrawModel/Element/Element.hpp"
#include "DrawModel/Relationships/Groups/BoundLabels.hpp"
#include "DrawModel/Scene/ElementList.hpp"
#include "DrawRendering/Scene/RenderElement.hpp"

#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

namespace vantiro {

struct ElementQuerySummary {
    // Deleted, locked or of the unsupported kind.
    bool skippedByPolicy = false;
    // A text that names a container: it may be a bound label.
    bool namesContainer = false;
    // A line or arrow drawn as a curve (roundness type 1, 2 or 3): it can leave the box of its points.
    bool curvedLinear = false;
    // The scene bounds grown by half the stroke width, for elements neither skipped nor curved; none when
    // the bounds, the half width or the growth cannot be computed, which leaves the decision to the
    // precise test.
    std::optional<Rect> strokedBounds;
};

// What a region test needs to know of a rendered element to answer without its primitives: its visual
// bounds grown by a small margin for rounding, and its answers when a rectangle holds it wholly.
struct RenderedRegionFacts {
    std::optional<Rect> reachable;
    bool containedWhenInside = false;
    bool touchesWhenInside = false;
};

namespace ElementQueries {
ElementQuerySummary summarize(const Element& element);
// The element built without its bound label; null for an omitted element. The outcome lives in `holder`.
const RenderElement* rendered(const Element& element, std::optional<RenderElementOutcome>& holder);
// False when the rendered element's visual bounds, grown by the reach and a rounding margin, are clear of
// the point: everything the renderer's hit test looks at (the paths' control points grown by half their
// stroke width, text frames) lies within those bounds, so it would answer false. True without bounds.
bool mayReach(const RenderElement& element, Point point, Scalar reach);
// Everything the renderer's region test looks at lies within the visual bounds, and its tolerance only
// sets how finely curves are flattened (the flattened points stay within the curves' control points).
// So an element clear of the rectangle passes neither test, and one lying wholly inside passes exactly
// when some visible primitive does (intersection) or every visible one does and there is one
// (containment), where a visible text always passes and a visible path passes unless it has no move
// command (it flattens to nothing).
RenderedRegionFacts regionFacts(const RenderElement& element);
// The renderer's region test, answered from the facts when the rectangle is clear of the element or
// holds it wholly.
bool regionTest(const RenderElement& element, const RenderedRegionFacts& facts, const Rect& rect,
                PathRegionMode mode, Scalar tolerance);
} // namespace ElementQueries

// The same questions as ElementQueryCache asks, answered afresh for every element: for a walk without a
// cache kept between pointer events.
struct FreshElementQueries {
    ElementQuerySummary current;
    std::optional<RenderElementOutcome> outcome;

    const ElementQuerySummary& summary(std::size_t, const Element& element) {
        current = ElementQueries::summarize(element);
        return current;
    }
    const RenderElement* rendered(std::size_t, const Element& element) {
        return ElementQueries::rendered(element, outcome);
    }
    bool meetsRegion(std::size_t, const Element& element, const Rect& rect, PathRegionMode mode,
                     Scalar tolerance) {
        const RenderElement* built = ElementQueries::rendered(element, outcome);
        return built != nullptr &&
               ElementQueries::regionTest(*built, ElementQueries::regionFacts(*built), rect, mode, tolerance);
    }
    bool isBoundLabel(std::size_t, const Element& element, BoundLabels& labels) {
        return labels.isBoundLabel(element);
    }
};

class ElementQueryCache {
public:
    ElementQueryCache() = default;
    ElementQueryCache(const ElementQueryCache&) = delete;
    ElementQueryCache& operator=(const ElementQueryCache&) = delete;

    // Fits the table to the scene before a walk: every entry is checked against the element at its
    // place and rebuilt when that is another element. Answers that depend on the whole scene (which
    // texts are bound labels) are kept only while no element changed.
    void prepare(const ElementList& elements);
    // As ElementQueries::summarize, for the element at that position of the scene being walked.
    const ElementQuerySummary& summary(std::size_t position, const Element& element);
    // As ElementQueries::rendered; the pointer stays valid until the entry is rebuilt.
    const RenderElement* rendered(std::size_t position, const Element& element);
    // The renderer's region test of the element's render outcome, as ElementQueries::regionTest; false
    // for an omitted element.
    bool meetsRegion(std::size_t position, const Element& element, const Rect& rect, PathRegionMode mode,
                     Scalar tolerance);
    // Whether the element is a bound label of the scene last prepared, asking `labels` (over that scene)
    // only the first time.
    bool isBoundLabel(std::size_t position, const Element& element, BoundLabels& labels);

    // Entries whose element has been seen, for tests and benchmarks.
    std::size_t entryCount() const;
    // Entries that hold a render outcome.
    std::size_t renderedCount() const;

private:
    struct Retained {
        Element element;
        std::optional<RenderElementOutcome> outcome;
        RenderedRegionFacts facts;
    };
    struct Entry {
        const ElementCommon* common = nullptr;
        const ElementKind* kind = nullptr;
        ElementQuerySummary summary;
        std::optional<bool> boundLabel;
        std::unique_ptr<Retained> retained;
    };

    // Rebuilds the entry when the element is another one; true when it did.
    bool refresh(Entry& entry, const Element& element);
    Entry& entry(std::size_t position, const Element& element);
    Retained& built(std::size_t position, const Element& element);

    std::vector<Entry> entries_;
};

} // namespace vantiro
