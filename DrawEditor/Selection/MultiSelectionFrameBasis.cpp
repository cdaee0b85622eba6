/*
 * Remembers the angle each element of a multi-selection had at the start and works out from later
 * angles how far the group has turned as a whole. A basis comes from fromNamed, which yields a
 * complete table or nothing; commonRotation then compares current elements with that table, while
 * sharedAngle and orientedFrame need no table and work from their arguments alone. Angles are
 * normalised before they are stored or compared. A calculation that fails, or elements that
 * disagree, give an empty optional and not an approximate answer.
 */
#include "DrawEditor/Selection/MultiSelectionFrameBasis.hpp"

#include "DrawGeometry/AffineTransform2D.hpp"
#include "DrawGeometry/Finite.hpp"
#include "DrawGeometry/GeometryHash.hpp"
#include "DrawGeometry/Rect.hpp"

#include <cmath>
#include <vector>

namespace vantiro {

namespace {
// In radians; it absorbs the rounding left by adding and subtracting angles.
constexpr double frameBasisRotationTolerance = 1e-9;

// Within the tolerance; a NaN difference is never within it.
bool withinTolerance(Angle difference, double tolerance) {
    // Expects a normalised difference, because the absolute value alone would count angles a full
    // turn apart as different.
    return std::fabs(difference.radians().value()) <= tolerance;
}
} // namespace

// The pointers in named must not be null. Entries may repeat, as a later one overwrites the
// earlier, but the distinct elements that are not deleted must number exactly selectionSize.
std::optional<MultiSelectionFrameBasis>
MultiSelectionFrameBasis::fromNamed(std::span<const Element* const> named, std::size_t selectionSize) {
    if (selectionSize < 2)
        return std::nullopt;
    auto angles = std::make_shared<Angles>();
    angles->reserve(selectionSize);
    for (const Element* element : named) {
        if (element->common().isDeleted)
            continue;
        const std::optional<Angle> normalised = element->common().geometry.angle.normalized();
        if (!normalised)
            return std::nullopt;
        angles->insert_or_assign(element->id(), *normalised);
    }
    // Catches selected elements that were deleted or not named: three selected with one deleted
    // leave two entries, so no basis is made. Without this, baselineAngle would have gaps.
    if (angles->size() != selectionSize)
        return std::nullopt;
    return MultiSelectionFrameBasis(std::move(angles));
}

std::unordered_set<ElementID> MultiSelectionFrameBasis::elementIDs() const {
    std::unordered_set<ElementID> ids;
    ids.reserve(angles_->size());
    for (const auto& entry : *angles_)
        ids.insert(entry.first);
    return ids;
}

// Equal sizes plus each identifier found means equal sets, so the reverse direction needs no
// check.
bool MultiSelectionFrameBasis::covers(const std::unordered_set<ElementID>& ids) const {
    if (ids.size() != angles_->size())
        return false;
    for (const ElementID& id : ids)
        if (!angles_->contains(id))
            return false;
    return true;
}

std::optional<Angle> MultiSelectionFrameBasis::baselineAngle(const ElementID& id) const {
    const auto found = angles_->find(id);
    if (found == angles_->end())
        return std::nullopt;
    return found->second;
}

std::optional<Angle> MultiSelectionFrameBasis::commonRotation(std::span<const Element> elements) const {
    if (elements.empty() || elements.size() != angles_->size())
        return std::nullopt;
    const auto turnOf = [this](const Element& element) -> std::optional<Angle> {
        const std::optional<Angle> baseline = baselineAngle(element.id());
        if (!baseline)
            return std::nullopt;
        const std::optional<Angle> difference = element.common().geometry.angle.subtracting(*baseline);
        if (!difference)
            return std::nullopt;
        return difference->normalized();
    };
    const std::optional<Angle> candidate = turnOf(elements.front());
    if (!candidate)
        return std::nullopt;
    // Each turn is compared with the first one, not with its neighbour, so small deviations cannot
    // add up along the list.
    for (const Element& element : elements.subspan(1)) {
        const std::optional<Angle> turn = turnOf(element);
        if (!turn)
            return std::nullopt;
        const std::optional<Angle> difference = turn->subtracting(*candidate);
        if (!difference)
            return std::nullopt;
        // Normalised again, so that turns a whole revolution apart count as equal.
        const std::optional<Angle> normalised = difference->normalized();
        if (!normalised || !withinTolerance(*normalised, frameBasisRotationTolerance))
            return std::nullopt;
    }
    return candidate;
}

// Returns the first element's normalised angle, not an average, once the others lie within the
// tolerance of it. A single element gives its own angle.
std::optional<Angle> MultiSelectionFrameBasis::sharedAngle(std::span<const Element> elements,
                                                           double tolerance) {
    if (elements.empty())
        return std::nullopt;
    const std::optional<Angle> first = elements.front().common().geometry.angle.normalized();
    if (!first)
        return std::nullopt;
    for (const Element& element : elements.subspan(1)) {
        const std::optional<Angle> angle = element.common().geometry.angle.normalized();
        if (!angle)
            return std::nullopt;
        const std::optional<Angle> difference = angle->subtracting(*first);
        if (!difference)
            return std::nullopt;
        const std::optional<Angle> normalised = difference->normalized();
        if (!normalised || !withinTolerance(*normalised, tolerance))
            return std::nullopt;
    }
    return first;
}

// Finds the box at the given angle that encloses the points: turn them back by the angle, take
// their upright bounds, then turn the centre of those bounds forward again. Points (0, 0) and (10,
// 10) at 45 degrees give a box about 14.14 long and 0 thick, centred on (5, 5).
std::optional<ElementGeometry> MultiSelectionFrameBasis::orientedFrame(std::span<const Point> enclosing,
                                                                       Angle angle) {
    const std::optional<Rect> bounds = Rect::boundingPoints(enclosing);
    if (!bounds)
        return std::nullopt;
    // At exactly zero the plain bounds are already the answer, free of rounding from the two
    // rotations.
    if (angle.radians().value() == 0.0)
        return ElementGeometry{*bounds, Angle::zero()};
    const std::optional<Point> centre = bounds->center();
    if (!centre)
        return std::nullopt;
    // Both rotations must share one pivot, so that the second undoes the first and the choice of
    // pivot cancels out.
    const std::optional<AffineTransform2D> unturn = AffineTransform2D::rotation(angle.negated(), *centre);
    const std::optional<AffineTransform2D> turn = AffineTransform2D::rotation(angle, *centre);
    if (!unturn || !turn)
        return std::nullopt;
    std::vector<Point> unturned;
    unturned.reserve(enclosing.size());
    for (const Point& point : enclosing) {
        const std::optional<Point> mapped = unturn->apply(point);
        if (!mapped)
            return std::nullopt;
        unturned.push_back(*mapped);
    }
    const std::optional<Rect> upright = Rect::boundingPoints(unturned);
    if (!upright)
        return std::nullopt;
    const std::optional<Point> uprightCentre = upright->center();
    if (!uprightCentre)
        return std::nullopt;
    // The upright box need not be centred on the pivot, so its centre has to be turned too. Its
    // size is unaffected by rotation and is used as it is.
    const std::optional<Point> frameCentre = turn->apply(*uprightCentre);
    if (!frameCentre)
        return std::nullopt;
    const std::optional<Rect> frame = Rect::centered(*frameCentre, upright->size());
    if (!frame)
        return std::nullopt;
    return ElementGeometry{*frame, angle};
}

} // namespace vantiro

std::size_t std::hash<vantiro::MultiSelectionFrameBasis>::operator()(
    const vantiro::MultiSelectionFrameBasis& basis) const {
    // A sum of per-entry hashes: the same for every iteration order.
    std::size_t sum = 0;
    for (const auto& [id, angle] : basis.baselineAngles()) {
        std::size_t entry = std::hash<vantiro::ElementID>{}(id);
        // Combining identifier and angle within an entry ties each angle to its element; summing
        // the two hashes separately would give the same result after two elements swapped angles.
        vantiro::GeometryHash::combine(entry, std::hash<vantiro::Angle>{}(angle));
        // Unsigned addition wraps on overflow, so the sum stays well defined and independent of
        // order.
        sum += entry;
    }
    return sum;
}
