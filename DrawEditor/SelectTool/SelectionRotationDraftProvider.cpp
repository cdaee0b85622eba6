/*
 * Turns a pointer drag into a rotated draft of one element. The factory refuses elements that
 * cannot turn and fixes the centre and starting angle. Each draft then measures the pointer's
 * angle, stores it as the last angle and rotates the untouched baseline to it, so rounding does
 * not build up over a long drag.
 */
#include "DrawEditor/SelectTool/SelectionRotationDraftProvider.hpp"

#include "DrawModel/Element/Edits/CommonEdits.hpp"
#include "Platform/Expected.hpp"

namespace vantiro {

// baselineAngle_ is read from the member baseline_, since the parameter has been moved from by
// then; this relies on the order in which the fields are declared. lastAngle_ starts there too, so
// a first draft with the pointer on the centre shows the element unturned.
SelectionRotationDraftProvider::SelectionRotationDraftProvider(ElementState baseline, Point center,
                                                               ElementProviders providers)
    : baseline_(std::move(baseline)), center_(center),
      baselineAngle_(baseline_.element.common().geometry.angle), providers_(std::move(providers)),
      lastAngle_(baselineAngle_) {}

bool SelectionRotationDraftProvider::canRotate(const Element& element) {
    const ElementCommon& common = element.common();
    if (common.isDeleted || common.locked || element.kind().asUnsupported() != nullptr)
        return false;
    const FreeDrawElement* ink = element.kind().asFreeDraw();
    return ink == nullptr || !ink->isDot();
}

std::unique_ptr<SelectionRotationDraftProvider>
SelectionRotationDraftProvider::make(ElementState baseline, ElementProviders providers) {
    if (!canRotate(baseline.element))
        return nullptr;
    const std::optional<Point> center = baseline.element.common().geometry.frame.center();
    if (!center)
        return nullptr;
    return std::make_unique<SelectionRotationDraftProvider>(std::move(baseline), *center,
                                                            std::move(providers));
}

std::vector<GestureTarget> SelectionRotationDraftProvider::targets() const {
    return {GestureTarget::existing(baseline_.element.id())};
}

std::expected<Angle, SingleSelectionRotationError>
SelectionRotationDraftProvider::angle(Point origin, Point current, GestureModifiers modifiers) {
    const std::optional<Vector> from = origin.vectorFrom(center_);
    const std::optional<Vector> to = current.vectorFrom(center_);
    if (!from || !to)
        return std::unexpected(SingleSelectionRotationError::unsafeArithmetic);
    // A zero vector has no direction to measure a sweep from. Returning here leaves lastAngle_ as
    // it was.
    if (*from == Vector::zero() || *to == Vector::zero())
        return std::unexpected(SingleSelectionRotationError::pointerAtCenter);
    const std::optional<Angle> swept = Angle::between(*from, *to);
    std::optional<Angle> result = swept ? baselineAngle_.adding(*swept) : std::nullopt;
    // Snapping comes after the baseline angle is added, so an element that starts at 10° lands on
    // multiples of 15°, not on 10° plus a multiple.
    if (result && modifiers.contains(GestureModifiers::shift()))
        result = result->snapped(Scalar::constant(snapStep));
    if (result)
        result = result->normalized();
    if (!result)
        return std::unexpected(SingleSelectionRotationError::unsafeArithmetic);
    lastAngle_ = *result;
    return *result;
}

std::expected<std::vector<ElementState>, GestureDraftError>
SelectionRotationDraftProvider::draft(Point origin, Point current, GestureModifiers modifiers, double) {
    const std::expected<Angle, SingleSelectionRotationError> measured = angle(origin, current, modifiers);
    // A pointer on the centre is not a failure of the draft: lastAngle_ still holds the previous
    // angle and is used below.
    if (!measured && measured.error() != SingleSelectionRotationError::pointerAtCenter)
        return std::unexpected(measured.error());
    Element rotated = VANTIRO_TRY(ElementEdits::rotated(baseline_.element, lastAngle_, providers_));
    return std::vector<ElementState>{ElementState{std::move(rotated), baseline_.position}};
}

} // namespace vantiro
