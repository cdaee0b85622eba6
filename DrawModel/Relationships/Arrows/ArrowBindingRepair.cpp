/*
 * Moves the ends of a two-point arrow to where its collected terminals say they belong. Each end
 * starts from its current scene position, is replaced when ArrowBindingGeometry gives a new one,
 * and both go into a single moveEndpoints edit, so the arrow is re-issued at most once per repair.
 */
#include "DrawModel/Relationships/Arrows/ArrowBindingRepair.hpp"

#include "DrawModel/Element/Edits/LinearEdits.hpp"
#include "DrawModel/Relationships/ArrowNamers.hpp"
#include "DrawModel/Relationships/Arrows/ArrowBindingGeometry.hpp"
#include "Platform/Expected.hpp"

#include <algorithm>

namespace vantiro {

namespace ArrowBindingRepair {

// A quick test on the element alone: true means only that terminals are worth collecting, as
// neither the arrow's bindings nor the named arrows are looked up.
bool mayNeedTerminalRepairs(const Element& changed) {
    if (ArrowBindingLink::isArrow(changed))
        return true;
    const auto& bound = changed.common().relationships.boundElements;
    return bound && std::ranges::any_of(*bound, ArrowNamers::isArrowEntry);
}

std::expected<std::optional<Element>, ElementMutationError>
repairedArrow(const ArrowTerminalRepair& forRepair, const ClockProvider& clock,
              const RandomProvider& random) {
    if (!forRepair.start && !forRepair.end)
        return std::nullopt;
    const Element& arrow = forRepair.arrow;
    const LinearElement* linear = arrow.kind().asLinear();
    if (!linear || linear->points().size() != 2)
        return std::nullopt;
    // These positions are the fallback: an end without a terminal, or whose new place cannot be
    // computed, stays where it is.
    std::optional<Point> start = ArrowBindingGeometry::endpointLocation(LinearEndpoint::start, arrow);
    std::optional<Point> end = ArrowBindingGeometry::endpointLocation(LinearEndpoint::end, arrow);
    if (!start || !end)
        return std::nullopt;
    // Both ends are recomputed from the terminals as collected, not from each
    // other's new position.
    if (forRepair.start) {
        if (std::optional<Point> placed =
                ArrowBindingGeometry::boundEndpointLocation(*forRepair.start, forRepair.end))
            start = placed;
    }
    if (forRepair.end) {
        if (std::optional<Point> placed =
                ArrowBindingGeometry::boundEndpointLocation(*forRepair.end, forRepair.start))
            end = placed;
    }
    Element moved = VANTIRO_TRY(ElementMutation::moveEndpoints(arrow, *start, *end, clock, random));
    // Shared storage settles the common question without a full comparison; either way, an arrow
    // that did not change is reported as no repair.
    if (moved.sharesStorage(arrow) || moved == arrow)
        return std::nullopt;
    return moved;
}

std::expected<std::optional<Element>, ElementMutationError>
repairedArrow(const ArrowTerminalRepair& forRepair, const ElementProviders& providers) {
    return repairedArrow(forRepair, providers.clock, providers.random);
}

} // namespace ArrowBindingRepair

} // namespace vantiro
