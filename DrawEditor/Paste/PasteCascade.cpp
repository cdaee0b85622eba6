/*
 * Computes a centre from the cascade's base and count rather than from the previous centre, so
 * propose can stay const and only commit and reset change the state.
 */
#include "DrawEditor/Paste/PasteCascade.hpp"

#include "DrawGeometry/Finite.hpp"

#include <limits>

namespace vantiro {

std::expected<PasteCascadeProposal, PasteCascadeError>
PasteCascadeTracker::propose(const PasteSourceIdentity& identity, Point base) const {
    if (!current_ || !(current_->identity == identity))
        return PasteCascadeProposal{identity, base, 0, base};
    // With landed at 3 the offset is 3 * 10.0 = 30, so a base of (100, 50) gives the centre (130,
    // 80).
    const double offset = static_cast<double>(current_->landed) * cascadeStep;
    const std::optional<Point> center =
        Finite::isFinite(offset)
            ? Point::make(current_->base.x.value() + offset, current_->base.y.value() + offset)
            : std::nullopt;
    if (!center)
        return std::unexpected(PasteCascadeError::invalidPlacement);
    return PasteCascadeProposal{identity, current_->base, current_->landed, *center};
}

std::expected<void, PasteCascadeError> PasteCascadeTracker::commit(const PasteCascadeProposal& proposal) {
    // The maximum is refused because ordinal + 1 would overflow the signed count.
    if (proposal.ordinal < 0 || proposal.ordinal == std::numeric_limits<std::int64_t>::max())
        return std::unexpected(PasteCascadeError::invalidPlacement);
    current_ = Landed{proposal.identity, proposal.base, proposal.ordinal + 1};
    return {};
}

} // namespace vantiro
