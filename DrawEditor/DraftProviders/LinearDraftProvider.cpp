/*
 * Turns each pointer sample into a preview element: the bindings are resolved first, then the two
 * ends are chosen, then the segment is computed, and last the prototype is rewritten with both.
 * The order matters because a bound end stays off the grid and a bound free end switches off the
 * angle steps. The start binding, end resolver and arrow target live on between calls, so the
 * samples of one gesture have to reach draft in time order.
 */
#include "DrawEditor/DraftProviders/LinearDraftProvider.hpp"

#include "DrawModel/Element/Edits/LinearEdits.hpp"
#include "Platform/Expected.hpp"

#include <cmath>
#include <numbers>

namespace vantiro {

const std::string& LinearDraftProvider::label() const {
    // The strings are static because the caller gets a reference that must outlive the call.
    static const std::string line = "Add Line";
    static const std::string arrow = "Add Arrow";
    return kind_ == LinearToolKind::arrow ? arrow : line;
}

std::vector<GestureTarget> LinearDraftProvider::targets() const {
    return {GestureTarget::insertion(prototype_.id())};
}

const std::array<std::pair<double, double>, 24>& LinearDraftProvider::angleTable() {
    static const std::array<std::pair<double, double>, 24> table = [] {
        std::array<std::pair<double, double>, 24> entries{};
        for (int k = 0; k < 24; ++k) {
            const double radians = k * (std::numbers::pi / 12.0);
            entries[static_cast<std::size_t>(k)] = {std::cos(radians), std::sin(radians)};
        }
        // Rounded pi leaves a residue at the quarter turns, about 6e-17 for the cosine of 90°,
        // which would tilt horizontal and vertical lines slightly.
        entries[0] = {1.0, 0.0};
        entries[6] = {0.0, 1.0};
        entries[12] = {-1.0, 0.0};
        entries[18] = {0.0, -1.0};
        return entries;
    }();
    return table;
}

// The drag keeps its full length and is turned, not projected. For (3, 4) with length 5 the angle
// of 53.13° is 3.54 steps, which rounds to 4, so the result lies at 60°: about (2.5, 4.33).
std::optional<std::pair<double, double>> LinearDraftProvider::snappedVector(double dx, double dy,
                                                                            double length) {
    const double steps = std::round(std::atan2(dy, dx) / (std::numbers::pi / 12.0));
    if (!std::isfinite(steps))
        return std::nullopt;
    // atan2 gives steps from -12 to 12, and % keeps the sign in C++, so 24 is added before the
    // second %. Step -6 (straight up) becomes entry 18, and -12 and 12 both become entry 12.
    const int index = ((static_cast<int>(steps) % 24) + 24) % 24;
    const auto& [unitX, unitY] = angleTable()[static_cast<std::size_t>(index)];
    const double x = length * unitX;
    const double y = length * unitY;
    if (!std::isfinite(x) || !std::isfinite(y))
        return std::nullopt;
    return std::pair{x, y};
}

std::expected<std::array<Point, 2>, LinearDrawingGeometryError>
LinearDraftProvider::points(GestureModifiers modifiers, Point origin, Point current) {
    double dx = current.x.value() - origin.x.value();
    double dy = current.y.value() - origin.y.value();
    if (!std::isfinite(dx) || !std::isfinite(dy))
        return std::unexpected(LinearDrawingGeometryError::unsafeArithmetic);
    const std::optional<Vector> difference = Vector::make(dx, dy);
    const std::optional<Scalar> length = difference ? difference->length() : std::nullopt;
    if (!length)
        return std::unexpected(LinearDrawingGeometryError::unsafeArithmetic);
    // Tested before the angle step, since a zero vector has no direction to snap.
    if (length->value() == 0.0)
        return std::unexpected(LinearDrawingGeometryError::zeroLength);
    if (modifiers.contains(GestureModifiers::shift())) {
        const auto snapped = snappedVector(dx, dy, length->value());
        if (!snapped)
            return std::unexpected(LinearDrawingGeometryError::unsafeArithmetic);
        std::tie(dx, dy) = *snapped;
    }
    const std::optional<Point> end = Point::make(origin.x.value() + dx, origin.y.value() + dy);
    if (!end)
        return std::unexpected(LinearDrawingGeometryError::unsafeArithmetic);
    if (!modifiers.contains(GestureModifiers::option()))
        return std::array<Point, 2>{origin, *end};
    // The press point becomes the midpoint and the line doubles in length: origin (10, 10) with a
    // drag of (5, 0) gives (5, 10) to (15, 10).
    const std::optional<Point> start = Point::make(origin.x.value() - dx, origin.y.value() - dy);
    if (!start)
        return std::unexpected(LinearDrawingGeometryError::unsafeArithmetic);
    return std::array<Point, 2>{*start, *end};
}

// Compares the ends as the grid places them and ignores bindings, so two different points that
// snap to the same lattice point count as degenerate.
std::expected<bool, GestureDraftError> LinearDraftProvider::isDegenerate(GestureModifiers modifiers,
                                                                         Point origin, Point current) const {
    if (modifiers.contains(GestureModifiers::command()))
        return origin == current;
    const Point o = VANTIRO_TRY(snapContext_.snapped(origin));
    const Point c = VANTIRO_TRY(snapContext_.snapped(current));
    return o == c;
}

std::pair<std::optional<ElementBinding>, std::optional<ElementBinding>>
LinearDraftProvider::resolveBindings(GestureModifiers modifiers, Point origin, Point current,
                                     double timestamp) {
    if (!bindingContext_)
        return {};
    const bool commandHeld = modifiers.contains(GestureModifiers::command());
    // The search is repeated only when the press point or the command key changes. On a hit the
    // new timestamp has no effect on the start binding.
    if (!startLookup_ || !(startLookup_->origin == origin) || startLookup_->commandHeld != commandHeld)
        startLookup_ =
            StartLookup{origin, commandHeld, bindingContext_->startBinding(origin, timestamp, modifiers)};
    startBinding_ = startLookup_->binding;
    // Seeded only while no resolver is held. After that each step's successor replaces it, which
    // carries the dwell and speed history from sample to sample.
    if (!endResolver_)
        endResolver_ = ArrowTargetResolver::seeded(startBinding_);
    if (const std::optional<Point> viewPoint = bindingContext_->transform.sceneToView(current)) {
        ArrowTargetResolution step = endResolver_->resolve(
            current, *viewPoint, timestamp, modifiers, bindingContext_->snapshot, bindingContext_->transform);
        endResolver_ = std::move(step.resolver);
        arrowTargetState_ = std::move(step.state);
    } else {
        // Without a view position the free end is unbound for this draft, but the resolver keeps
        // its history for the next one.
        arrowTargetState_.reset();
    }
    std::optional<ElementBinding> endBinding;
    if (arrowTargetState_)
        endBinding = ArrowBindingDraftContext::binding(*arrowTargetState_);
    return {startBinding_, endBinding};
}

std::expected<std::vector<ElementState>, GestureDraftError>
LinearDraftProvider::draft(Point origin, Point current, GestureModifiers modifiers, double timestamp) {
    // Kept to be put back when this draft turns out to be a zero-length line, whose preview is not shown.
    auto previousStart = startBinding_;
    auto previousResolver = endResolver_;
    auto previousTarget = arrowTargetState_;
    const auto [start, end] = resolveBindings(modifiers, origin, current, timestamp);
    const bool commandHeld = modifiers.contains(GestureModifiers::command());
    Point from = origin;
    // A bound end keeps the raw point, as the lattice could pull it away from the shape it is
    // bound to.
    if (!start && !commandHeld)
        from = VANTIRO_TRY(snapContext_.snapped(origin));
    Point to = current;
    if (!end && !commandHeld)
        to = VANTIRO_TRY(snapContext_.snapped(current));
    // Turning the segment to a 15° step would move the free end off the target just resolved, so a
    // bound end overrides shift.
    const GestureModifiers geometryModifiers =
        end ? modifiers.removing(GestureModifiers::shift()) : modifiers;
    const auto segment = points(geometryModifiers, from, to);
    if (!segment) {
        // resolveBindings has already overwritten the members by now, hence the rollback.
        // startLookup_ needs none, because it is checked against its own inputs before each use.
        if (segment.error() == LinearDrawingGeometryError::zeroLength) {
            startBinding_ = std::move(previousStart);
            endResolver_ = std::move(previousResolver);
            arrowTargetState_ = std::move(previousTarget);
        }
        return std::unexpected(segment.error());
    }
    // Each draft starts again from the unchanged prototype, so nothing builds up from one sample
    // to the next.
    const Element bound =
        VANTIRO_TRY(ElementEdits::replacingBindings(prototype_, start, end, factory_.providers()));
    Element element =
        VANTIRO_TRY(ElementEdits::replacingLinearPoints(bound, *segment, std::nullopt, factory_.providers()));
    return std::vector<ElementState>{ElementState{std::move(element), position_}};
}

} // namespace vantiro
