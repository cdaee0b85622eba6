// Why an in-place text edit, or the overlay carrying it out, did not go through, and the notable events
// an edit records along the way. Values only: the session answers them, it never throws.
#pragma once

#include <cstdint>

namespace vantiro {

enum class TextEditFailure : std::uint8_t {
    ineligibleTarget,
    // Kept for the overlay's vocabulary; no operation of the session produces it.
    unsafePlacement,
    initialLayoutFailed,
    liveLayoutFailed,
    invalidCandidate,
    // Kept for the overlay's vocabulary; no operation of the session produces it.
    mappingFailed,
    invalidTransition,
    targetChanged,
    insertionIDCollision,
    storeTransactionFailed,
    teardownFinishFailed,
};

enum class TextEditDiagnostic : std::uint8_t {
    // The typed text of an existing target did not lay out to its stored text, so the stored text is edited.
    sourceMismatch,
    liveLayoutFailed,
    invalidCandidate,
    targetChanged,
    insertionIDCollision,
    storeTransactionFailed,
    teardownFinishFailed,
};

// `editing` accepts changes; `finishing` after a finish answered an intent; `idle` once closed, for good.
enum class TextEditPhase : std::uint8_t { editing, finishing, idle };

} // namespace vantiro
