// The draft of the four closed shapes: one new element whose frame spans the press point and the pointer,
// both snapped to the grid lattice unless command is held, with equal sides on shift and the press point
// as the centre on option. A drag that stays inside one lattice cell is degenerate and draws nothing.
#pragma once

#include "DrawEditor/Gestures/GestureDraftProvider.hpp"
#include "DrawEditor/Gestures/GridSnapContext.hpp"
#include "DrawGeometry/Rect.hpp"
#include "DrawModel/Element/Element.hpp"
#include "DrawModel/Element/Factory/ElementFactory.hpp"

#include <array>
#include <cstdint>
#include <utility>

namespace vantiro {

enum class GenericShapeKind : std::uint8_t { rectangle, ellipse, diamond, triangle };

namespace GenericShapeKinds {
inline constexpr std::array<GenericShapeKind, 4> allCases{
    GenericShapeKind::rectangle, GenericShapeKind::ellipse, GenericShapeKind::diamond,
    GenericShapeKind::triangle};
} // namespace GenericShapeKinds

class GenericShapeDraftProvider final : public GestureDraftProvider {
public:
    // The prototype is the new element with the drawing defaults' style and an all-zero frame; the
    // position is the committed scene's element count, so the shape lands on top.
    GenericShapeDraftProvider(GenericShapeKind kind, std::int64_t position, ElementFactory factory,
                              Element prototype, GridSnapContext snapContext)
        : kind_(kind), position_(position), factory_(std::move(factory)), prototype_(std::move(prototype)),
          snapContext_(snapContext) {}

    GenericShapeKind kind() const { return kind_; }
    std::int64_t position() const { return position_; }
    const ElementFactory& factory() const { return factory_; }
    const Element& prototype() const { return prototype_; }
    const GridSnapContext& snapContext() const { return snapContext_; }

    const std::string& label() const override;
    std::vector<GestureTarget> targets() const override;
    std::expected<std::vector<ElementState>, GestureDraftError>
    draft(Point origin, Point current, GestureModifiers modifiers, double timestamp) override;
    std::expected<bool, GestureDraftError> isDegenerate(GestureModifiers modifiers, Point origin,
                                                        Point current) const override;
    // Dragged out and back onto the press point (or onto its row or column), the shape has no area.
    bool isEmptyAtRelease(const std::vector<ElementState>& states) const override;

    std::expected<std::pair<Point, Point>, GridSnapError> snappedCorners(GestureModifiers modifiers,
                                                                         Point origin, Point current) const;
    // From snapped corners.
    static std::expected<Rect, GenericShapeGeometryError> frame(Point origin, Point current,
                                                                GestureModifiers modifiers);
    // The larger extent on both axes, each keeping its sign: a square in the quadrant of the drag.
    static std::expected<std::pair<double, double>, GenericShapeGeometryError> equalSides(double dx,
                                                                                          double dy);

private:
    GenericShapeKind kind_;
    std::int64_t position_;
    ElementFactory factory_;
    Element prototype_;
    GridSnapContext snapContext_;
};

} // namespace vantiro
