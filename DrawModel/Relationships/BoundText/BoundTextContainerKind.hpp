// The shape class of an element that holds a label: it decides how much room the label gets and where
// inside the container that room lies.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>

namespace vantiro {

class Element;

enum class BoundTextContainerKind { rectangle, triangle, line, ellipse, diamond, arrow };

// None for a text, free-draw or unsupported element, which never hold a label.
std::optional<BoundTextContainerKind> boundTextContainerKind(const Element& element);

} // namespace vantiro
