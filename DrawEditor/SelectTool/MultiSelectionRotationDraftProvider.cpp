/*
 * Turns several elements about one pivot. make checks the baselines and stores each one's frame
 * centre at the same index; draft then measures the angle through rotationAngle and passes every
 * baseline through rotatedState, which moves the centre with rotate. Each draft starts from the
 * baselines and not from the previous draft, so rounding does not build up over a long drag. The
 * one value carried between calls is lastDelta_.
 */
#include "DrawEditor/SelectTool/MultiSelectionRotationDraftProvider.hpp"

#include "DrawGeometry/AffineTransform2D.hpp"
#include "DrawModel/Element/Edits/CommonEdits.hpp"
#include "Platform/Expected.hpp"

#include <numbers>

namespace vantiro {

MultiSelectionRotationDraftProvider::MultiSelectionRotationDraftProvider(std::vector<ElementState> baselines,
                                                                         Point center,
                                                                         ElementProviders providers,
                                                                         std::vector<Point> baselineCenters)
    : baselines_(std::move(baselines)), center_(center), providers_(std::move(providers)),
      baselineCenters_(std::move(baselineCenters)) {}

std::unique_ptr<MultiSelectionRotationDraftProvider>
MultiSelectionRotationDraftProvider::make(std::vector<ElementState> baselines, Point center,
                                          ElementProviders providers) {
    if (baselines.size() < 2)
        return nullptr;
    std::vector<Point> centers;
    centers.reserve(baselines.size());
    for (const ElementState& state : baselines) {
        const ElementCommon& common = state.element.common();
        // One unfit element refuses the whole gesture, so a selection is not turned in part.
        if (common.isDeleted || common.locked || state.element.kind().asUnsupported() != nullptr)
            return nullptr;
        // This is the element's own centre; the parameter center is the shared pivot.
        const std::optional<Point> centre = common.geometry.frame.center();
        if (!centre)
            return nullptr;
        centers.push_back(*centre);
    }
    return std::make_unique<MultiSelectionRotationDraftProvider>(std::move(baselines), center,
                                                                 std::move(providers), std::move(centers));
}

std::vector<GestureTarget> MultiSelectionRotationDraftProvider::targets() const {
    std::vector<GestureTarget> targets;
    targets.reserve(baselines_.size());
    for (const ElementState& state : baselines_)
        targets.push_back(GestureTarget::existing(state.element.id()));
    return targets;
}

std::expected<Angle, MultiSelectionRotationError>
MultiSelectionRotationDraftProvider::rotationAngle(Point origin, Point current, GestureModifiers modifiers) {
    const std::optional<Vector> from = origin.vectorFrom(center_);
    const std::optional<Vector> to = current.vectorFrom(center_);
    if (!from || !to)
        return std::unexpected(MultiSelectionRotationError::unsafeArithmetic);
    // A zero vector has no direction. It gets its own error because draft tolerates this case and
    // passes the other error on.
    if (*from == Vector::zero() || *to == Vector::zero())
        return std::unexpected(MultiSelectionRotationError::pointerAtCenter);
    std::optional<Angle> delta = Angle::between(*from, *to);
    // The sweep is snapped, not the resulting element angle: with shift a 46° sweep becomes 45°,
    // and an element that stood at 10° ends at 55°.
    if (delta && modifiers.contains(GestureModifiers::shift()))
        delta = delta->snapped(Scalar::constant(std::numbers::pi / 12.0));
    if (!delta)
        return std::unexpected(MultiSelectionRotationError::unsafeArithmetic);
    // Stored only after a successful measurement and after snapping, so an error leaves the
    // previous angle for draft to use.
    lastDelta_ = *delta;
    return *delta;
}

// Rotates the offset from about and adds it back, so only the linear part of the transform is
// needed. Turning (30, 20) about (20, 20) by 180° takes the offset (10, 0) to (-10, 0) and gives
// (10, 20).
std::optional<Point> MultiSelectionRotationDraftProvider::rotate(Point point, Point about, Angle by) {
    const std::optional<AffineTransform2D> rotation = AffineTransform2D::rotation(by);
    const std::optional<Vector> offset = point.vectorFrom(about);
    if (!rotation || !offset)
        return std::nullopt;
    const std::optional<Vector> turned = rotation->applyLinear(*offset);
    if (!turned)
        return std::nullopt;
    return about.offset(*turned);
}

std::expected<ElementState, GestureDraftError>
MultiSelectionRotationDraftProvider::rotatedState(const ElementState& state, Point stateCenter,
                                                  Angle by) const {
    const std::optional<Point> center = rotate(stateCenter, center_, by);
    const std::optional<Angle> angle = state.element.common().geometry.angle.adding(by);
    if (!center || !angle)
        return std::unexpected(MultiSelectionRotationError::unsafeArithmetic);
    // The new centre and the new angle go into one edit, and an error from it returns from here at
    // once. The state's position is carried over, so the stacking place does not change.
    Element rotated = VANTIRO_TRY(ElementEdits::repositioned(state.element, *center, *angle, providers_));
    return ElementState{std::move(rotated), state.position};
}

std::expected<std::vector<ElementState>, GestureDraftError>
MultiSelectionRotationDraftProvider::draft(Point origin, Point current, GestureModifiers modifiers, double) {
    const std::expected<Angle, MultiSelectionRotationError> measured =
        rotationAngle(origin, current, modifiers);
    Angle delta = lastDelta_;
    // With the pointer on the pivot the draft goes on with lastDelta_, which is zero until a first
    // angle has been measured.
    if (!measured && measured.error() != MultiSelectionRotationError::pointerAtCenter)
        return std::unexpected(measured.error());
    if (measured)
        delta = *measured;
    // A zero turn returns the baselines exactly as they were, with no edit that could alter them
    // by rounding.
    if (delta.radians().value() == 0.0)
        return baselines_;
    std::vector<ElementState> states;
    states.reserve(baselines_.size());
    // baselineCenters_ must stay parallel to baselines_. A single element that cannot be turned
    // fails the whole draft, so callers get all states or none.
    for (std::size_t index = 0; index < baselines_.size(); ++index)
        states.push_back(VANTIRO_TRY(rotatedState(baselines_[index], baselineCenters_[index], delta)));
    return states;
}

} // namespace vantiro
