/*
 * Builds a line or arrow payload through one factory, which checks the points before it creates
 * anything and then moves the arguments into place.
 */
#include "DrawModel/Element/Payloads/LinearElement.hpp"

namespace vantiro {

std::optional<LinearElement>
LinearElement::make(LinearElementType type, std::vector<Point> points,
                    std::optional<Arrowhead> startArrowhead, std::optional<Arrowhead> endArrowhead,
                    std::optional<ElementBinding> startBinding, std::optional<ElementBinding> endBinding,
                    std::optional<Point> lastCommittedPoint, JSONObject extraProperties) {
    if (points.size() < 2)
        return std::nullopt;
    // A default-constructed value has no points, which is below the two-point minimum, so it must
    // be filled before it leaves this function.
    LinearElement linear;
    linear.type_ = type;
    linear.points_ = std::move(points);
    linear.startArrowhead_ = std::move(startArrowhead);
    linear.endArrowhead_ = std::move(endArrowhead);
    linear.startBinding_ = std::move(startBinding);
    linear.endBinding_ = std::move(endBinding);
    linear.lastCommittedPoint_ = lastCommittedPoint;
    linear.extraProperties_ = std::move(extraProperties);
    return linear;
}

} // namespace vantiro
