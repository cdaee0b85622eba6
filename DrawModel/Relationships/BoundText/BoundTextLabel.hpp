// What the label geometry needs to know of a label: the size of its frame, its font size, its two
// alignments and where its frame stands now.
#pragma once

#include "DrawGeometry/Rect.hpp"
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
    // The label's frame as it stands (size above may be a new size being laid out). An arrow whose points
    // give no single midpoint (a bent arrow) keeps its label centred where this frame is centred, so that
    // the label does not jump when it is edited or restyled; absent, such a label has no place.
    std::optional<Rect> frame = std::nullopt;

    // None for any element that is not a text.
    static std::optional<BoundTextLabel> from(const Element& element);

    bool operator==(const BoundTextLabel&) const = default;
};

} // namespace vantiro
