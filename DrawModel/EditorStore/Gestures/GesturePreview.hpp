// The uncommitted states of a running gesture that the canvas draws in place of, or beside, the committed
// elements: the submitted targets plus the shapes, arrows and labels that follow them.
#pragma once

#include "DrawModel/EditorStore/Gestures/GestureID.hpp"
#include "DrawModel/Scene/ElementState.hpp"

#include <string>
#include <vector>

namespace vantiro {

struct GesturePreview {
    GestureID id;
    std::string label;
    std::vector<ElementState> states;

    bool operator==(const GesturePreview&) const = default;
};

} // namespace vantiro
