/*
 * Maps restore outcomes to and from their stored names, and sorts codec errors into outcomes. One
 * table serves both name lookups, so the two directions cannot drift apart. The error mapping is a
 * separate switch and never gives success, which a caller has to choose itself.
 */
#include "DrawPersistence/Telemetry/RestoreOutcomeCategory.hpp"

#include <array>
#include <utility>

namespace vantiro {

namespace RestoreOutcome {

namespace {
// A new category needs a row here and a larger array size. Without the row, rawValue gives an
// empty name for it and fromRawValue cannot produce it.
constexpr std::array<std::pair<RestoreOutcomeCategory, std::string_view>, 6> names{{
    {RestoreOutcomeCategory::success, "success"},
    {RestoreOutcomeCategory::resourceLimitExceeded, "resourceLimitExceeded"},
    {RestoreOutcomeCategory::malformedJSON, "malformedJSON"},
    {RestoreOutcomeCategory::invalidStructure, "invalidStructure"},
    {RestoreOutcomeCategory::modelInvariantFailure, "modelInvariantFailure"},
    {RestoreOutcomeCategory::cancelled, "cancelled"},
}};
} // namespace

std::string_view rawValue(RestoreOutcomeCategory category) {
    for (const auto& [candidate, name] : names)
        if (candidate == category)
            return name;
    return {};
}

// The comparison is exact and case-sensitive: "cancelled" is found, "Cancelled" gives nothing.
std::optional<RestoreOutcomeCategory> fromRawValue(std::string_view rawValue) {
    for (const auto& [category, name] : names)
        if (name == rawValue)
            return category;
    return std::nullopt;
}

RestoreOutcomeCategory category(const ExcalidrawCodecError& error) {
    switch (error.kind()) {
    case ExcalidrawCodecError::Kind::malformedJSON:
        return RestoreOutcomeCategory::malformedJSON;
    case ExcalidrawCodecError::Kind::restoreLimitExceeded:
        return RestoreOutcomeCategory::resourceLimitExceeded;
    case ExcalidrawCodecError::Kind::elementInvariantViolation:
        return RestoreOutcomeCategory::modelInvariantFailure;
    case ExcalidrawCodecError::Kind::cancelled:
        return RestoreOutcomeCategory::cancelled;
    // Spelled out instead of using a default label, so that a compiler warning about unhandled
    // enumerators can point here when an error kind is added.
    case ExcalidrawCodecError::Kind::elementNotObject:
    case ExcalidrawCodecError::Kind::unsupportedElementKind:
    case ExcalidrawCodecError::Kind::integerNotExactlyRepresentable:
    case ExcalidrawCodecError::Kind::invalidGridSize:
    case ExcalidrawCodecError::Kind::invalidOutputJSON:
    case ExcalidrawCodecError::Kind::rootNotObject:
    case ExcalidrawCodecError::Kind::invalidType:
    case ExcalidrawCodecError::Kind::elementsNotArray:
    case ExcalidrawCodecError::Kind::filesNotObject:
    case ExcalidrawCodecError::Kind::outputLimitExceeded:
        return RestoreOutcomeCategory::invalidStructure;
    }
    // An enum can hold a value outside its enumerators, which no case matches; this return covers
    // it.
    return RestoreOutcomeCategory::invalidStructure;
}

} // namespace RestoreOutcome

} // namespace vantiro
