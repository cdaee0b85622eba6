// One element a style change rewrites, with the container it is bound in when it is a label (a label's
// typography is laid out again inside its container, which may grow).
#pragma once

#include "DrawModel/Element/Element.hpp"

#include <optional>

namespace vantiro {

struct StyleWriteTarget {
    Element element;
    // Absent for an element written for its own sake and for a standalone text.
    std::optional<Element> container;

    bool operator==(const StyleWriteTarget&) const = default;
};

} // namespace vantiro
