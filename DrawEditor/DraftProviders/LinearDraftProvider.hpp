// The draft of a new two-point line or arrow from the press point to the pointer: grid-snapped ends
// unless bound or command is held, 15° angle steps on shift, centred on the press point on option. For
// arrows both ends bind while drawing: the start to the shape under the press point (at its centre), the
// free end to the target its resolver follows sample by sample, which the session publishes as the hint.
// A draft whose points coincide fails with zeroLength and leaves the bindings of the last good draft in
// place, so the gesture can keep its last preview and hint.
#pragma once

#include "DrawEditor/Defaults/DrawingOptions.hpp"
#include "DrawEditor/Gestures/ArrowBindingDraftContext.hpp"
#include "DrawEditor/Gestures/ArrowTargetResolver.hpp"
#include "DrawEditor/Gestures/GestureDraftProvider.hpp"
#include "DrawEditor/Gestures/GridSnapContext.hpp"
#include "DrawModel/Element/Element.hpp"
#include "DrawModel/Element/Factory/ElementFactory.hpp"

#include <array>
#include <cstdint>
#include <utility>

namespace vantiro {

namespace LinearToolKinds {
inline constexpr std::array<LinearToolKind, 2> allCases{LinearToolKind::line, LinearToolKind::arrow};
} // namespace LinearToolKinds

class LinearDraftProvider final : public GestureDraftProvider, public ArrowBindingResolving {
public:
    // The binding context is given for arrows only; without one no end ever binds.
    LinearDraftProvider(LinearToolKind kind, std::int64_t position, ElementFactory factory, Element prototype,
                        GridSnapContext snapContext, std::optional<ArrowBindingDraftContext> bindingContext)
        : kind_(kind), position_(position), factory_(std::move(factory)), prototype_(std::move(prototype)),
          snapContext_(snapContext), bindingContext_(std::move(bindingContext)) {}

    LinearToolKind kind() const { return kind_; }
    std::int64_t position() const { return position_; }
    const ElementFactory& factory() const { return factory_; }
    const Element& prototype() const { return prototype_; }
    const GridSnapContext& snapContext() const { return snapContext_; }
    const std::optional<ArrowBindingDraftContext>& bindingContext() const { return bindingContext_; }
    const std::optional<ArrowTargetResolver>& endResolver() const { return endResolver_; }
    const std::optional<ElementBinding>& startBinding() const { return startBinding_; }

    const std::optional<ArrowTargetState>& arrowTargetState() const override { return arrowTargetState_; }

    const std::string& label() const override;
    std::vector<GestureTarget> targets() const override;
    std::expected<std::vector<ElementState>, GestureDraftError>
    draft(Point origin, Point current, GestureModifiers modifiers, double timestamp) override;
    std::expected<bool, GestureDraftError> isDegenerate(GestureModifiers modifiers, Point origin,
                                                        Point current) const override;

    // The start and end bindings of a draft; updates the start binding, the end resolver and the target.
    std::pair<std::optional<ElementBinding>, std::optional<ElementBinding>>
    resolveBindings(GestureModifiers modifiers, Point origin, Point current, double timestamp);

    static std::expected<std::array<Point, 2>, LinearDrawingGeometryError>
    points(GestureModifiers modifiers, Point origin, Point current);
    // The vector of the length along the 15° direction nearest to (dx, dy).
    static std::optional<std::pair<double, double>> snappedVector(double dx, double dy, double length);
    // Entry k points k × 15° clockwise from the x axis on screen (scene y grows downwards); the axis
    // entries are exact.
    static const std::array<std::pair<double, double>, 24>& angleTable();

private:
    LinearToolKind kind_;
    std::int64_t position_;
    ElementFactory factory_;
    Element prototype_;
    GridSnapContext snapContext_;
    std::optional<ArrowBindingDraftContext> bindingContext_;
    std::optional<ArrowTargetResolver> endResolver_;
    std::optional<ArrowTargetState> arrowTargetState_;
    std::optional<ElementBinding> startBinding_;
    // The start's search of the scene, kept for the press point: a fresh resolver's answer depends only
    // on the point and on whether command is held, so each draft need not walk the scene again for it.
    struct StartLookup {
        Point origin;
        bool commandHeld = false;
        std::optional<ElementBinding> binding;
    };
    std::optional<StartLookup> startLookup_;
};

} // namespace vantiro
