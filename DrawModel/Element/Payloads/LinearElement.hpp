// The payload of a line or arrow: its vertices relative to the frame origin, the decorations at each end,
// the shapes each end is bound to, the stored last committed point and the payload's unknown keys. The
// type is kept as stored: a line may carry arrowheads and an arrow may carry none.
#pragma once

#include "DrawGeometry/Point.hpp"
#include "DrawModel/Element/ModelHash.hpp"
#include "DrawModel/Element/Records/ElementBinding.hpp"
#include "DrawModel/JSON/JSONValue.hpp"
#include "DrawModel/Values/Arrowhead.hpp"

#include <optional>
#include <vector>

namespace vantiro {

enum class LinearElementType { line, arrow };

class LinearElement {
public:
    // Refuses fewer than two points and nothing else: the builders normalise the frame, and the binding
    // rules judge the bindings.
    static std::optional<LinearElement>
    make(LinearElementType type, std::vector<Point> points, std::optional<Arrowhead> startArrowhead,
         std::optional<Arrowhead> endArrowhead, std::optional<ElementBinding> startBinding,
         std::optional<ElementBinding> endBinding, std::optional<Point> lastCommittedPoint,
         JSONObject extraProperties);

    LinearElementType type() const { return type_; }
    const std::vector<Point>& points() const { return points_; }
    const std::optional<Arrowhead>& startArrowhead() const { return startArrowhead_; }
    const std::optional<Arrowhead>& endArrowhead() const { return endArrowhead_; }
    const std::optional<ElementBinding>& startBinding() const { return startBinding_; }
    const std::optional<ElementBinding>& endBinding() const { return endBinding_; }
    // In the same frame-relative coordinates as the points, but not part of the frame.
    const std::optional<Point>& lastCommittedPoint() const { return lastCommittedPoint_; }
    const JSONObject& extraProperties() const { return extraProperties_; }

    bool operator==(const LinearElement&) const = default;

private:
    LinearElement() = default;

    LinearElementType type_ = LinearElementType::line;
    std::vector<Point> points_;
    std::optional<Arrowhead> startArrowhead_;
    std::optional<Arrowhead> endArrowhead_;
    std::optional<ElementBinding> startBinding_;
    std::optional<ElementBinding> endBinding_;
    std::optional<Point> lastCommittedPoint_;
    JSONObject extraProperties_;
};

} // namespace vantiro

template <> struct std::hash<vantiro::LinearElement> {
    std::size_t operator()(const vantiro::LinearElement& linear) const {
        return vantiro::detail::ModelHash::of(linear.type(), linear.points(), linear.startArrowhead(),
                                              linear.endArrowhead(), linear.startBinding(),
                                              linear.endBinding(), linear.lastCommittedPoint(),
                                              linear.extraProperties());
    }
};
