// The steps the multi-element resize is built from: the uniform scale shared by both entries, the
// payload under a uniform factor, lines and ink taken to scene coordinates and rebuilt around the
// element's own angle, and the ink maps with their failures translated into the edits' error.
#pragma once

#include "DrawGeometry/AffineTransform2D.hpp"
#include "DrawGeometry/Angle.hpp"
#include "DrawGeometry/Point.hpp"
#include "DrawGeometry/Scalar.hpp"
#include "DrawModel/Element/Edits/ElementMutationError.hpp"
#include "DrawModel/Element/Element.hpp"
#include "DrawModel/Element/Ink/InkPath.hpp"
#include "DrawModel/Element/Payloads/LinearElement.hpp"
#include "DrawModel/Element/Records/ElementGeometry.hpp"
#include "DrawModel/Values/ElementProviders.hpp"

#include <expected>
#include <optional>
#include <span>
#include <vector>

namespace vantiro {

namespace ElementMutation {

// A line's points and last committed point in scene coordinates.
struct WorldPoints {
    std::vector<Point> points;
    std::optional<Point> lastCommittedPoint;
};

std::expected<Element, ElementMutationError> scale(const Element& element, Scalar by, Point about,
                                                   const ClockProvider& clock, const RandomProvider& random);

// Shapes unchanged; points, ink and font size (and a positive baseline) multiplied by the factor.
std::expected<ElementKind, ElementMutationError> scaledPayload(const ElementKind& kind, Scalar by);

// Through the element transform of the frame and angle.
std::expected<WorldPoints, ElementMutationError> worldPoints(const LinearElement& linear,
                                                             const ElementGeometry& in);

// about + L(point - about), with L the linear part of the transform.
std::expected<Point, ElementMutationError> rotatedPoint(Point point, const AffineTransform2D& by,
                                                        Point about);

// The line or arrow with these scene points (same count), re-framed around its own angle so that drawn
// rotated about its new frame's centre it shows exactly these points; version rule.
std::expected<Element, ElementMutationError> rebuildLinear(const Element& element,
                                                           std::span<const Point> worldPoints,
                                                           std::optional<Point> lastCommittedPoint,
                                                           const ClockProvider& clock,
                                                           const RandomProvider& random);

// The ink element with this scene path, re-framed around its own angle in the same way.
std::expected<Element, ElementMutationError> rebuildFreeDraw(const Element& element, const InkPath& worldPath,
                                                             const ClockProvider& clock,
                                                             const RandomProvider& random);

// The ink maps, keeping a failure of the edits' own kind and turning every other into
// invalidDerivedGeometry.
std::expected<InkPath, ElementMutationError> scaledInkPath(const InkPath& path, Scalar by);
std::expected<InkPath, ElementMutationError> inkPathApplying(const InkPath& path,
                                                             const AffineTransform2D& transform);
std::expected<InkPath, ElementMutationError> inkPathRotated(const InkPath& path, const AffineTransform2D& by,
                                                            Point about);

} // namespace ElementMutation

} // namespace vantiro
