// A live move's preview as the benchmarks send it: the moving elements' states shifted sideways from where
// they began.
#pragma once

#include "DrawModel/Scene/ElementState.hpp"

#include <vector>

namespace vantiro::BenchElements {

inline std::vector<ElementState> shiftedStates(const std::vector<ElementState>& base, double dx) {
    std::vector<ElementState> states;
    states.reserve(base.size());
    for (const ElementState& moved : base) {
        ElementCommon common = moved.element.common();
        const Rect& frame = common.geometry.frame;
        common.geometry.frame = *Rect::make(frame.minX().value() + dx, frame.minY().value(),
                                            frame.width().value(), frame.height().value());
        states.push_back({moved.element.withCommon(std::move(common)), moved.position});
    }
    return states;
}

} // namespace vantiro::BenchElements
