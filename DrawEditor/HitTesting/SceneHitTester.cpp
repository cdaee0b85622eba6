#include "DrawEditor/HitTesting/SceneHitTester.hpp"

#include "DrawModel/Element/Bounds/ElementBounds.hpp"
#include "DrawModel/Relationships/BoundTextLink.hpp"
#include "DrawModel/Relationships/SnapshotLinkage.hpp"
#include "DrawRendering/Build/ElementRenderBuilder.hpp"
#include "DrawRendering/Queries/RenderElementHitTester.hpp"

#include <unordered_set>

namespace vantiro {

namespace {

// A line or arrow drawn as a curve can leave the box of its points, so it skips the bounds test.
bool hitTestIsCurvedLinear(const Element& element) {
    if (element.kind().asLinear() == nullptr)
        return false;
    const std::optional<ElementRoundness>& roundness = element.common().style.roundness();
    return roundness && roundness->type.rawValue >= 1 && roundness->type.rawValue <= 3;
}

// False only when the element's grown bounds are known and do not hold the point; whatever cannot be
// computed leaves the decision to the precise test.
bool hitTestBroadPhasePasses(const Element& element, Point scenePoint, Scalar tolerance) {
    if (hitTestIsCurvedLinear(element))
        return true;
    const auto bounds = ElementBounds::bounds(element);
    if (!bounds || !*bounds)
        return true;
    const std::optional<Scalar> halfStroke = Scalar::make(element.common().style.strokeWidth().value() * 0.5);
    if (!halfStroke)
        return true;
    const std::optional<Rect> stroked = (*bounds)->expanded(*halfStroke);
    if (!stroked)
        return true;
    const std::optional<Rect> grown = stroked->expanded(tolerance);
    if (!grown)
        return true;
    return grown->contains(scenePoint);
}

bool hitTestPreciseHit(const Element& element, Point scenePoint, Scalar tolerance) {
    const RenderElementOutcome outcome = ElementRenderBuilder::build(element, std::nullopt);
    const RenderElement* rendered = outcome.asRendered();
    return rendered != nullptr && RenderElementHitTester::hitTest(*rendered, scenePoint, tolerance);
}

bool hitTestIsSkippedByPolicy(const Element& element) {
    const ElementCommon& common = element.common();
    return common.isDeleted || common.locked || element.kind().which() == ElementKind::Case::unsupported;
}

} // namespace

std::optional<HitTestPolicy> HitTestPolicy::make(Scalar bodyTolerance) {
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
    HitTestResult result;
    for (const HandleHitRegion& region : handleRegions)
        if (region.viewFrame.contains(atView))
            result.candidates.push_back(HitCandidate{region.target, HitPart::handle(region.kind)});

    const std::optional<Point> scenePoint = transform.viewToScene(atView);
    const double zoom = transform.viewport().zoom().value();
    if (!scenePoint || zoom == 0.0)
        return result;
    const std::optional<Scalar> tolerance = Scalar::make(policy.bodyTolerance().value() / zoom);
    if (!tolerance || tolerance->value() < 0)
        return result;

    HitTestStatistics& statistics = result.statistics;
    const ElementList& elements = snapshot.elements;
    statistics.elementsConsidered = static_cast<std::int64_t>(elements.size());
    std::unordered_set<ElementID> added;
    for (auto it = elements.end(); it != elements.begin();) {
        const Element& element = *--it;
        if (hitTestIsSkippedByPolicy(element)) {
            ++statistics.policySkips;
            continue;
        }
        if (!hitTestBroadPhasePasses(element, *scenePoint, *tolerance)) {
            ++statistics.broadPhaseRejects;
            continue;
        }
        ++statistics.preciseTests;
        if (!hitTestPreciseHit(element, *scenePoint, *tolerance))
            continue;
        const Element* hit = &element;
        std::optional<Element> container;
        const TextElement* text = element.kind().asText();
        if (text != nullptr && text->containerID()) {
            container = BoundTextLink::container(element, SnapshotLinkage(snapshot));
            if (container) {
                if (hitTestIsSkippedByPolicy(*container))
                    continue;
                hit = &*container;
            }
        }
        if (!added.insert(hit->id()).second)
            continue;
        result.candidates.push_back(HitCandidate{SelectionHandleTarget::element(hit->id()), HitPart::body()});
        ++statistics.hits;
    }
    return result;
}

} // namespace vantiro
