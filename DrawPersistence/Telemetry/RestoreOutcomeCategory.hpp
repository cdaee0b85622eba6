// The outcome of one document load as the restore log line names it, so that loads can be counted by
// how they ended. Each case's stored name is its own name.
#pragma once

#include "DrawPersistence/Codec/ExcalidrawCodecError.hpp"

#include <cstddef>
#include <functional>
#include <optional>
#include <string_view>

namespace vantiro {

enum class RestoreOutcomeCategory {
    success,
    resourceLimitExceeded,
    malformedJSON,
    invalidStructure,
    modelInvariantFailure,
    cancelled,
};

namespace RestoreOutcome {

// "success", "resourceLimitExceeded", "malformedJSON", "invalidStructure", "modelInvariantFailure",
// "cancelled".
std::string_view rawValue(RestoreOutcomeCategory category);
// Nothing for any other text.
std::optional<RestoreOutcomeCategory> fromRawValue(std::string_view rawValue);
// malformedJSON, resourceLimitExceeded (a broken limit), modelInvariantFailure (an element the model
// refused), cancelled, and invalidStructure for every other error.
RestoreOutcomeCategory category(const ExcalidrawCodecError& error);

} // namespace RestoreOutcome

} // namespace vantiro
