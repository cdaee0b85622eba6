// What the label geometry needs to know of a label: the size of its frame, its font size and its two
// alignments.
#pragma once

#include "DrawGeometry/Scalar.hpp"
#include "DrawGeometry/Size.hpp"
#include "DrawModel/Values/TextAlign.hpp"
#include "DrawModel/Values/VerticalAlign.hpp"

#include <optional>

namespace vantiro {

class Element;

struct BoundTextLabel {
    Size size;
    Scalar fontSize;
    TextAlign textAlign;
    VerticalAlign verticalAlign;

    // None for any element that is not a text.
    static std::optional<BoundTextLabel> from(const Element& element);

    bool operator==(const BoundTextLabel&) const = default;
};

} // namespace vantiro
