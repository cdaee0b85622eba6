// Why a copy, cut or paste did not go through, reduced to one category: the clipboard controller logs it
// with the error sound (and shows the user a refusal that names the limit the content meets) and passes a
// paste's category to whoever watches pastes. The stored names are the case names.
#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace vantiro {

enum class ClipboardOutcomeCategory {
    noSelection,
    noRepresentation,
    malformedPayload,
    restoreLimitExceeded,
    duplicateSourceIdentity,
    deletedMember,
    conflictingAsset,
    invalidPlacement,
    outputEncodingFailed,
    outputTooLarge,
    pasteboardWriteFailed,
    transactionRefused,
    // Pasted text that, even wrapped, would lie beyond the coordinates a document holds; shown to the user.
    textOutsideStorableRange,
};

namespace ClipboardOutcomeCategories {

inline constexpr std::array<ClipboardOutcomeCategory, 13> allCases{
    ClipboardOutcomeCategory::noSelection,
    ClipboardOutcomeCategory::noRepresentation,
    ClipboardOutcomeCategory::malformedPayload,
    ClipboardOutcomeCategory::restoreLimitExceeded,
    ClipboardOutcomeCategory::duplicateSourceIdentity,
    ClipboardOutcomeCategory::deletedMember,
    ClipboardOutcomeCategory::conflictingAsset,
    ClipboardOutcomeCategory::invalidPlacement,
    ClipboardOutcomeCategory::outputEncodingFailed,
    ClipboardOutcomeCategory::outputTooLarge,
    ClipboardOutcomeCategory::pasteboardWriteFailed,
    ClipboardOutcomeCategory::transactionRefused,
    ClipboardOutcomeCategory::textOutsideStorableRange,
};

std::string_view rawValue(ClipboardOutcomeCategory category);
// Exact; any other text gives none.
std::optional<ClipboardOutcomeCategory> fromRawValue(std::string_view rawValue);

} // namespace ClipboardOutcomeCategories

} // namespace vantiro
