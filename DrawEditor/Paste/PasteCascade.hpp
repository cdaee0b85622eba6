// Repeated pastes of the same clipboard content land 10 scene units further right and down each time
// instead of on top of each other. The tracker remembers the last content that landed and where its
// cascade started; a proposal changes nothing until the paste that used it changed the drawing and is
// committed, so a failed or empty paste is proposed again identically.
#pragma once

#include "DrawGeometry/Point.hpp"

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <vector>

namespace vantiro {

// One reading of the pasteboard: its change count, the representation decoded and a digest of that
// representation's bytes (compared byte for byte).
struct PasteSourceIdentity {
    std::int64_t changeCount = 0;
    std::string representationIdentifier;
    std::vector<std::uint8_t> fingerprint;

    bool operator==(const PasteSourceIdentity&) const = default;
};

struct PasteCascadeProposal {
    PasteSourceIdentity identity;
    // Where the cascade started, in scene coordinates.
    Point base;
    // How many pastes of this content already landed in the cascade.
    std::int64_t ordinal = 0;
    // Where the pasted content is centred.
    Point center;

    bool operator==(const PasteCascadeProposal&) const = default;
};

enum class PasteCascadeError { invalidPlacement };

class PasteCascadeTracker {
public:
    static constexpr double cascadeStep = 10.0;

    struct Landed {
        PasteSourceIdentity identity;
        Point base;
        std::int64_t landed = 0;
    };

    const std::optional<Landed>& current() const { return current_; }

    // The same content continues its cascade from the base of its first paste (the given base is not
    // used); other content starts afresh at the given base. invalidPlacement when the cascaded centre
    // would not be finite.
    std::expected<PasteCascadeProposal, PasteCascadeError> propose(const PasteSourceIdentity& identity,
                                                                   Point base) const;
    // Only after a paste that changed the drawing. invalidPlacement, changing nothing, when the count
    // cannot grow.
    std::expected<void, PasteCascadeError> commit(const PasteCascadeProposal& proposal);
    void reset() { current_.reset(); }

private:
    std::optional<Landed> current_;
};

} // namespace vantiro
