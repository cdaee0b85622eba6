#include "DrawEditor/HitTesting/ElementQueryCache.hpp"

#include "DrawModel/Element/Bounds/ElementBounds.hpp"
#include "DrawRendering/Build/ElementRenderBuilder.hpp"

#include <algorithm>
#include <cmath>

namespace vantiro {

namespace {

bool queryIsCurvedLinear(const Element& element) {
    if (element.kind().asLinear() == nullptr)
        return false;
    const std::optional<ElementRoundness>& roundness = element.common().style.roundness();
    return roundness && roundness->type.rawValue >= 1 && roundness->type.rawValue <= 3;
}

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
    if (summary.skippedByPolicy)
        return summary;
    summary.curvedLinear = queryIsCurvedLinear(element);
    if (!summary.curvedLinear)
        summary.strokedBounds = queryStrokedBounds(element);
    return summary;
}

const RenderElement* rendered(const Element& element, std::optional<RenderElementOutcome>& holder) {
    holder.emplace(ElementRenderBuilder::build(element, std::nullopt));
    return holder->asRendered();
}

bool mayReach(const RenderElement& element, Point point, Scalar reach) {
    const std::optional<Rect> reachable = reachableBounds(element, reach);
    return !reachable || reachable->contains(point);
}

bool mayReach(const RenderElement& element, const Rect& rect, Scalar reach) {
    const std::optional<Rect> reachable = reachableBounds(element, reach);
    return !reachable || !(reachable->maxX() < rect.minX() || rect.maxX() < reachable->minX() ||
                           reachable->maxY() < rect.minY() || rect.maxY() < reachable->minY());
}

} // namespace ElementQueries

void ElementQueryCache::prepare(std::size_t elementCount) {
    entries_.resize(elementCount);
}

ElementQueryCache::Entry& ElementQueryCache::entry(std::size_t position, const Element& element) {
    if (position >= entries_.size())
        entries_.resize(position + 1);
    Entry& found = entries_[position];
    // The answers come from the common fields and the kind alone; the pointers are compared without
    // reading what they point to.
    if (found.common != &element.common() || found.kind != &element.kind()) {
        found.common = &element.common();
        found.kind = &element.kind();
        found.summary = ElementQueries::summarize(element);
        found.retained = std::make_unique<Retained>(Retained{element, std::nullopt});
    }
    return found;
}

const ElementQuerySummary& ElementQueryCache::summary(std::size_t position, const Element& element) {
    return entry(position, element).summary;
}

const RenderElement* ElementQueryCache::rendered(std::size_t position, const Element& element) {
    Retained& retained = *entry(position, element).retained;
    if (!retained.outcome)
        return ElementQueries::rendered(element, retained.outcome);
    return retained.outcome->asRendered();
}

std::size_t ElementQueryCache::entryCount() const {
    return static_cast<std::size_t>(std::count_if(
        entries_.begin(), entries_.end(), [](const Entry& entry) { return entry.common != nullptr; }));
}

std::size_t ElementQueryCache::renderedCount() const {
    return static_cast<std::size_t>(std::count_if(entries_.begin(), entries_.end(), [](const Entry& entry) {
        return entry.retained != nullptr && entry.retained->outcome.has_value();
    }));
}

} // namespace vantiro
