// The geometry of labels inside their containers: how much room a container offers, where that room lies,
// where the label's frame goes for its alignments and the container's rotation, and how large a container
// must be to hold a label. Pure arithmetic, written step by step so that every build gives the same bits.
#pragma once

#include "DrawGeometry/Scalar.hpp"
#include "DrawModel/Relationships/BoundText/BoundTextContainer.hpp"
#include "DrawModel/Relationships/BoundText/BoundTextContainerKind.hpp"
#include "DrawModel/Relationships/BoundText/BoundTextContentBox.hpp"
#include "DrawModel/Relationships/BoundText/BoundTextLabel.hpp"
#include "DrawModel/Relationships/BoundText/BoundTextPlacement.hpp"
#include "DrawModel/Relationships/BoundText/BoundTextUsableExtent.hpp"

#include <optional>

namespace vantiro {

namespace BoundTextGeometry {

// Not clamped: a container narrower than its padding offers negative room.
std::optional<BoundTextUsableExtent> usableExtent(const BoundTextContainer& container,
                                                  const BoundTextLabel& label);

// None for an arrow, whose label is centred on its points instead.
std::optional<BoundTextContentBox> contentBox(const BoundTextContainer& container,
                                              const BoundTextLabel& label);

// An arrow with exactly two points centres its label on their midpoint; any other arrow keeps the label
// centred where the label's present frame is centred.
std::optional<BoundTextPlacement> placement(const BoundTextContainer& container, const BoundTextLabel& label);

// Where a label frame held by a container goes when the container changes from former to current: the
// frame keeps its size and its centre moves as a point of the container does. The centre's offset from
// the container's frame centre, taken in the unrotated frame, is scaled with that frame (a side that was
// zero does not scale) and turned with the container. A container that did not change leaves the frame
// exactly as it is. A bent arrow's label follows its arrow this way when the arrow moves, resizes or turns.
std::optional<Rect> followedFrame(Rect frame, const BoundTextContainer& former,
                                  const BoundTextContainer& current);

// The container side that offers at least a label side d; none for lines and arrows.
std::optional<Scalar> containerDimension(Scalar forLabel, BoundTextContainerKind kind);

} // namespace BoundTextGeometry

} // namespace vantiro
