#include "DrawEditor/Marquee/MarqueeSelector.hpp"

#include "DrawGeometry/Finite.hpp"
#include "DrawModel/Element/Bounds/ElementBounds.hpp"
#include "DrawModel/Relationships/Groups/BoundLabels.hpp"
#include "DrawRendering/Build/ElementRenderBuilder.hpp"
#include "DrawRendering/Queries/RenderElementRegionTester.hpp"

#include <algorithm>

namespace vantiro {

namespace {

bool marqueeIsCurvedLinear(const Element& element) {
    if (element.kind().asLinear() == nullptr)
        return false;
    const std::optional<ElementRoundness>& roundness = element.common().style.roundness();
    return roundness && roundness->type.rawValue >= 1 && roundness->type.rawValue <= 3;
}

// False only when the element's stroked bounds are known and miss the rectangle; touching edges overlap.
bool marqueeBroadPhasePasses(const Element& element, const Rect& rect) {
    if (marqueeIsCurvedLinear(element))
        return true;
    const auto bounds = ElementBounds::bounds(element);
    if (!bounds || !*bounds)
        return true;
    const std::optional<Scalar> halfStroke = Scalar::make(element.common().style.strokeWidth().value() * 0.5);
    if (!halfStroke)
        return true;
    const std::optional<Rect> grown = (*bounds)->expanded(*halfStroke);
    if (!grown)
        return true;
    return !(grown->maxX() < rect.minX() || rect.maxX() < grown->minX() || grown->maxY() < rect.minY() ||
             rect.maxY() < grown->minY());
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
    std::unordered_set<ElementID> selected;
    if (!(tolerance > 0) || !Finite::isFinite(tolerance))
        return selected;
    const Scalar regionTolerance = *Scalar::make(tolerance);
    // The label question is asked only of elements the rectangle may select: it is the one condition
    // that needs lookups in the scene, and the order of the conditions does not change the answer.
    BoundLabels labels(snapshot);
    for (const Element& element : snapshot.elements) {
        const ElementCommon& common = element.common();
        if (common.isDeleted || common.locked || element.kind().which() == ElementKind::Case::unsupported)
            continue;
        if (!marqueeBroadPhasePasses(element, marquee.rect))
            continue;
        if (element.kind().asText() != nullptr && labels.isBoundLabel(element))
            continue;
        const RenderElementOutcome outcome = ElementRenderBuilder::build(element, std::nullopt);
        const RenderElement* rendered = outcome.asRendered();
        if (rendered != nullptr &&
            RenderElementRegionTester::test(*rendered, marquee.rect, marquee.mode, regionTolerance))
            selected.insert(common.id);
    }
    return selected;
}

} // namespace MarqueeSelector

} // namespace vantiro
