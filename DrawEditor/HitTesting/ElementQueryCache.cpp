/*
 * Answers the select tool's questions about an element in stages, the cheap ones first: a summary
 * from its stored fields, then a render outcome, then region facts taken from that outcome. The
 * functions in ElementQueries compute these without keeping anything. The cache's per-element
 * methods reach their slot through entry, which refreshes it if the element differs, and built
 * adds the outcome and facts on first need. Call prepare before walking a changed scene, because
 * only it drops the bound-label answers of elements that did not change themselves.
 */
#include "DrawEditor/HitTesting/ElementQueryCache.hpp"

#include "DrawModel/Element/Bounds/ElementBounds.hpp"
#include "DrawRendering/Build/ElementRenderBuilder.hpp"
#include "DrawRendering/Queries/RenderElementRegionTester.hpp"
#include "DrawRendering/Queries/RenderVisibility.hpp"

#include <algorithm>
#include <cmath>
#include <type_traits>

namespace vantiro {

namespace {

// A roundness on any other kind does not count, so a rounded shape still gets stroked bounds.
bool queryIsCurvedLinear(const Element& element) {
    if (element.kind().asLinear() == nullptr)
        return false;
    const std::optional<ElementRoundness>& roundness = element.common().style.roundness();
    return roundness && roundness->type.rawValue >= 1 && roundness->type.rawValue <= 3;
}

// The bounds can be absent at two levels, the result itself or the rectangle inside it, and both
// give none. A stroke width of 4 grows the rectangle by 2.
std::optional<Rect> queryStrokedBounds(const Element& element) {
    const auto bounds = ElementBounds::bounds(element);
    if (!bounds || !*bounds)
        return std::nullopt;
    const std::optional<Scalar> halfStroke = Scalar::make(element.common().style.strokeWidth().value() * 0.5);
    if (!halfStroke)
        return std::nullopt;
    return (*bounds)->expanded(*halfStroke);
}

// The visual bounds grown by the reach and a rounding margin; none when there are none or the growth fails.
std::optional<Rect> reachableBounds(const RenderElement& element, Scalar reach) {
    if (!element.visualBounds)
        return std::nullopt;
    const Rect& bounds = *element.visualBounds;
    const double magnitude = std::max({std::abs(bounds.minX().value()), std::abs(bounds.minY().value()),
                                       std::abs(bounds.maxX().value()), std::abs(bounds.maxY().value())});
    // The margin has a fixed part and one that grows with the coordinates, since doubles are
    // spaced wider at large values: at magnitude 1e9 and reach 0 the growth is 0.001001.
    const std::optional<Scalar> grown = Scalar::make(reach.value() + 1e-6 + magnitude * 1e-12);
    if (!grown)
        return std::nullopt;
    return bounds.expanded(*grown);
}

} // namespace

namespace ElementQueries {

ElementQuerySummary summarize(const Element& element) {
    ElementQuerySummary summary;
    const ElementCommon& common = element.common();
    summary.skippedByPolicy =
        common.isDeleted || common.locked || element.kind().which() == ElementKind::Case::unsupported;
    // The other fields keep their defaults here, so absent strokedBounds mean something only once
    // skippedByPolicy is known to be false.
    if (summary.skippedByPolicy)
        return summary;
    const TextElement* text = element.kind().asText();
    summary.namesContainer = text != nullptr && text->containerID().has_value();
    summary.curvedLinear = queryIsCurvedLinear(element);
    if (!summary.curvedLinear)
        summary.strokedBounds = queryStrokedBounds(element);
    return summary;
}

// The returned pointer refers to the outcome in the holder, so the next call with the same holder
// invalidates it.
const RenderElement* rendered(const Element& element, std::optional<RenderElementOutcome>& holder) {
    holder.emplace(ElementRenderBuilder::build(element, std::nullopt));
    return holder->asRendered();
}

// False is final, while true only means that the precise test has to decide.
bool mayReach(const RenderElement& element, Point point, Scalar reach) {
    const std::optional<Rect> reachable = reachableBounds(element, reach);
    return !reachable || reachable->contains(point);
}

RenderedRegionFacts regionFacts(const RenderElement& element) {
    RenderedRegionFacts facts;
    facts.reachable = reachableBounds(element, Scalar::zero());
    bool tested = false;
    bool allPass = true;
    bool anyPass = false;
    for (const RenderPrimitive& primitive : element.primitives) {
        bool passes = true;
        if (const RenderPathPrimitive* path = primitive.asPath()) {
            if (!RenderVisibility::hasVisibleFill(*path) && !RenderVisibility::hasVisibleStroke(*path))
                continue;
            // A path and a text can differ here: a visible text beside a visible path with no move
            // command gives touchesWhenInside true and containedWhenInside false.
            passes = std::ranges::any_of(path->path.commands, [](const PathCommand& command) {
                return command.visit([](const auto& step) {
                    return std::is_same_v<std::decay_t<decltype(step)>, PathCommand::Move>;
                });
            });
        } else if (const RenderTextPrimitive* text = primitive.asText()) {
            if (!RenderVisibility::isVisible(*text))
                continue;
        } else {
            continue;
        }
        tested = true;
        allPass = allPass && passes;
        anyPass = anyPass || passes;
    }
    // allPass starts out true, so without tested an element with nothing visible would count as
    // contained.
    facts.containedWhenInside = tested && allPass;
    facts.touchesWhenInside = anyPass;
    return facts;
}

bool regionTest(const RenderElement& element, const RenderedRegionFacts& facts, const Rect& rect,
                PathRegionMode mode, Scalar tolerance) {
    // Comes before the shortcuts, which do not look at the tolerance and could otherwise answer
    // true for zero or less.
    if (!(tolerance.value() > 0))
        return false;
    if (facts.reachable) {
        const Rect& reachable = *facts.reachable;
        // A gap on one axis is enough. The comparisons are strict, so rectangles that share an
        // edge go on to the full test.
        if (reachable.maxX() < rect.minX() || rect.maxX() < reachable.minX() ||
            reachable.maxY() < rect.minY() || rect.maxY() < reachable.minY())
            return false;
        // Strict on all four sides: with reachable from 10 to 20 on both axes, a rectangle from 0
        // to 30 is answered from the facts, but one from 0 to 20 goes to the tester.
        if (rect.minX() < reachable.minX() && reachable.maxX() < rect.maxX() &&
            rect.minY() < reachable.minY() && reachable.maxY() < rect.maxY())
            return mode == PathRegionMode::containment ? facts.containedWhenInside : facts.touchesWhenInside;
    }
    return RenderElementRegionTester::test(element, rect, mode, tolerance);
}

} // namespace ElementQueries

// A different size counts as a change by itself, because removing the last elements refreshes no
// remaining entry yet can alter which texts are bound labels.
void ElementQueryCache::prepare(const ElementList& elements) {
    bool changed = entries_.size() != elements.size();
    entries_.resize(elements.size());
    std::size_t position = 0;
    // refresh must stay on the left of the ||, or the first change would short-circuit it and
    // leave the later entries stale.
    for (const Element& element : elements)
        changed = refresh(entries_[position++], element) || changed;
    if (changed)
        for (Entry& entry : entries_)
            entry.boundLabel.reset();
}

// Matching goes by position, so inserting an element at the front shifts the others and their
// entries are rebuilt as well.
bool ElementQueryCache::refresh(Entry& entry, const Element& element) {
    // The answers come from the common fields and the kind alone; the pointers are compared without
    // reading what they point to.
    if (entry.common == &element.common() && entry.kind == &element.kind())
        return false;
    entry.common = &element.common();
    entry.kind = &element.kind();
    entry.summary = ElementQueries::summarize(element);
    entry.boundLabel.reset();
    // Destroys the previous copy and outcome, which ends the pointers rendered gave out for this
    // entry. The new outcome stays empty until built needs it.
    entry.retained = std::make_unique<Retained>(Retained{element, std::nullopt, RenderedRegionFacts{}});
    return true;
}

// Growing the table can move the entries, so a reference from summary may not outlive a call with
// a higher position; the Retained objects sit on the heap and stay put. Skipped positions hold
// empty entries, whose null pointers match no element.
ElementQueryCache::Entry& ElementQueryCache::entry(std::size_t position, const Element& element) {
    if (position >= entries_.size())
        entries_.resize(position + 1);
    Entry& found = entries_[position];
    refresh(found, element);
    return found;
}

// A stored false counts as an answer too, so labels is ignored from then on until refresh or
// prepare clears it.
bool ElementQueryCache::isBoundLabel(std::size_t position, const Element& element, BoundLabels& labels) {
    Entry& found = entry(position, element);
    if (!found.boundLabel)
        found.boundLabel = labels.isBoundLabel(element);
    return *found.boundLabel;
}

const ElementQuerySummary& ElementQueryCache::summary(std::size_t position, const Element& element) {
    return entry(position, element).summary;
}

// The outcome is kept even for an omitted element, which is therefore not built again on each
// query; its facts stay at their defaults. On return the outcome holds a value, which lets
// rendered and meetsRegion dereference it unchecked.
ElementQueryCache::Retained& ElementQueryCache::built(std::size_t position, const Element& element) {
    Retained& retained = *entry(position, element).retained;
    if (!retained.outcome)
        if (const RenderElement* rendered = ElementQueries::rendered(element, retained.outcome))
            retained.facts = ElementQueries::regionFacts(*rendered);
    return retained;
}

const RenderElement* ElementQueryCache::rendered(std::size_t position, const Element& element) {
    return built(position, element).outcome->asRendered();
}

bool ElementQueryCache::meetsRegion(std::size_t position, const Element& element, const Rect& rect,
                                    PathRegionMode mode, Scalar tolerance) {
    const Retained& retained = built(position, element);
    const RenderElement* rendered = retained.outcome->asRendered();
    return rendered != nullptr &&
           ElementQueries::regionTest(*rendered, retained.facts, rect, mode, tolerance);
}

// Leaves out the empty entries that entry creates when it grows past a gap.
std::size_t ElementQueryCache::entryCount() const {
    return static_cast<std::size_t>(std::count_if(
        entries_.begin(), entries_.end(), [](const Entry& entry) { return entry.common != nullptr; }));
}

// Counts omitted elements too, once they have been through built.
std::size_t ElementQueryCache::renderedCount() const {
    return static_cast<std::size_t>(std::count_if(entries_.begin(), entries_.end(), [](const Entry& entry) {
        return entry.retained != nullptr && entry.retained->outcome.has_value();
    }));
}

} // namespace vantiro
