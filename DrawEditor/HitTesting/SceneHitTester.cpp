/*
 * Walks the scene from the topmost element down, collects what a view point touches and counts how
 * each element was dealt with. Both hitTest overloads run the same template and differ in where
 * summaries and rendered elements come from: a fresh query object, or the caller's cache, prepared
 * for the snapshot first. Handles are tested in view coordinates, while bodies need the point and
 * the tolerance in scene units before they go through the policy, bounds and precise tests.
 */
#include "DrawEditor/HitTesting/SceneHitTester.hpp"

#include "DrawGeometry/Finite.hpp"
#include "DrawModel/Relationships/BoundTextLink.hpp"
#include "DrawModel/Relationships/SnapshotLinkage.hpp"
#include "DrawRendering/Queries/RenderElementHitTester.hpp"

#include <unordered_set>

namespace vantiro {

namespace {

// The walk applies this to a label's container, which it reaches through the label and not through
// a summary of its own.
bool hitTestIsSkippedByPolicy(const Element& element) {
    const ElementCommon& common = element.common();
    return common.isDeleted || common.locked || element.kind().which() == ElementKind::Case::unsupported;
}

// False only when the element's grown bounds are known and do not hold the point; curved lines and
// whatever cannot be computed leave the decision to the precise test. The growth by the tolerance is
// Rect::expanded's arithmetic, step for step, without building the rectangle.
bool hitTestBroadPhasePasses(const ElementQuerySummary& summary, Point scenePoint, double tolerance) {
    if (summary.curvedLinear || !summary.strokedBounds)
        return true;
    const Rect& stroked = *summary.strokedBounds;
    const double x = stroked.minX().value() - tolerance;
    const double y = stroked.minY().value() - tolerance;
    const double twice = tolerance + tolerance;
    // With minX 10, width 20 and tolerance 7, x is 3 and maxX is 3 + 34 = 37. The edges count as
    // inside, so a point at 37 still passes.
    const double maxX = x + (stroked.width().value() + twice);
    const double maxY = y + (stroked.height().value() + twice);
    // The sums can overflow to infinity. Such an element passes on, since a needless precise test
    // costs only time while a wrong reject would lose a hit.
    if (!Finite::isFinite(x) || !Finite::isFinite(y) || !Finite::isFinite(maxX) || !Finite::isFinite(maxY))
        return true;
    const double px = scenePoint.x.value();
    const double py = scenePoint.y.value();
    return x <= px && px <= maxX && y <= py && py <= maxY;
}

template <class Queries>
HitTestResult hitTestWalk(const HitTestPolicy& policy, Point atView, const SceneSnapshot& snapshot,
                          const ViewportTransform& transform, std::span<const HandleHitRegion> handleRegions,
                          Queries& queries) {
    HitTestResult result;
    // Handles need no scene point, so they are gathered before the early returns below. Each
    // region holding the point adds a candidate, with no check for duplicates.
    for (const HandleHitRegion& region : handleRegions)
        if (region.viewFrame.contains(atView))
            result.candidates.push_back(HitCandidate{region.target, HitPart::handle(region.kind)});

    const std::optional<Point> scenePoint = transform.viewToScene(atView);
    const double zoom = transform.viewport().zoom().value();
    if (!scenePoint || zoom == 0.0)
        return result;
    // A fixed view distance covers less of the scene as the zoom grows: 7 view points are 3.5
    // scene units at zoom 2 and 14 at zoom 0.5. The zero test above must stay ahead of this
    // division.
    const std::optional<Scalar> tolerance = Scalar::make(policy.bodyTolerance().value() / zoom);
    if (!tolerance || tolerance->value() < 0)
        return result;

    HitTestStatistics& statistics = result.statistics;
    const ElementList& elements = snapshot.elements;
    statistics.elementsConsidered = static_cast<std::int64_t>(elements.size());
    std::unordered_set<ElementID> added;
    // Topmost first.
    for (std::size_t position = elements.size(); position-- > 0;) {
        // The loop test compares before it decrements, so position runs from size - 1 down to 0
        // and an empty list never enters the body.
        const Element& element = elements[position];
        const ElementQuerySummary& summary = queries.summary(position, element);
        if (summary.skippedByPolicy) {
            ++statistics.policySkips;
            continue;
        }
        if (!hitTestBroadPhasePasses(summary, *scenePoint, tolerance->value())) {
            ++statistics.broadPhaseRejects;
            continue;
        }
        // Counted before rendering, so a miss or an element without a rendering counts too. Each
        // element ends up in exactly one of policySkips, broadPhaseRejects and preciseTests, which
        // therefore add up to elementsConsidered.
        ++statistics.preciseTests;
        const RenderElement* rendered = queries.rendered(position, element);
        // The null test has to come first because the other two dereference the pointer; mayReach
        // can rule the element out before the full test.
        if (rendered == nullptr || !ElementQueries::mayReach(*rendered, *scenePoint, *tolerance) ||
            !RenderElementHitTester::hitTest(*rendered, *scenePoint, *tolerance))
            continue;
        // A bound label stands for its container; a container that cannot be selected gives nothing.
        const Element* hit = &element;
        // Declared outside the block below because hit may point into it until the candidate is
        // added.
        std::optional<Element> container;
        const TextElement* text = element.kind().asText();
        if (text != nullptr && text->containerID()) {
            container = BoundTextLink::container(element, SnapshotLinkage(snapshot));
            // When no container is found, hit stays on the text element, which is then reported
            // under its own id.
            if (container) {
                if (hitTestIsSkippedByPolicy(*container))
                    continue;
                hit = &*container;
            }
        }
        // A label and its container can both be hit and both lead to the container's id. The upper
        // one fixes its place in the list; without this check it would be listed and counted
        // twice.
        if (!added.insert(hit->id()).second)
            continue;
        result.candidates.push_back(HitCandidate{SelectionHandleTarget::element(hit->id()), HitPart::body()});
        ++statistics.hits;
    }
    return result;
}

} // namespace

std::optional<HitTestPolicy> HitTestPolicy::make(Scalar bodyTolerance) {
    // The negated comparison would also refuse a NaN, for which > is false.
    if (!(bodyTolerance.value() > 0))
        return std::nullopt;
    return HitTestPolicy(bodyTolerance);
}

const HitTestPolicy& HitTestPolicy::standard() {
    static const HitTestPolicy policy(Scalar::constant(7.0));
    return policy;
}

HitTestResult SceneHitTester::hitTest(Point atView, const SceneSnapshot& snapshot,
                                      const ViewportTransform& transform,
                                      std::span<const HandleHitRegion> handleRegions) const {
    FreshElementQueries queries;
    return hitTestWalk(policy, atView, snapshot, transform, handleRegions, queries);
}

HitTestResult SceneHitTester::hitTest(Point atView, const SceneSnapshot& snapshot,
                                      const ViewportTransform& transform,
                                      std::span<const HandleHitRegion> handleRegions,
                                      ElementQueryCache& cache) const {
    // Has to precede the walk, which asks the cache for entries by their position in this very
    // list.
    cache.prepare(snapshot.elements);
    return hitTestWalk(policy, atView, snapshot, transform, handleRegions, cache);
}

} // namespace vantiro
