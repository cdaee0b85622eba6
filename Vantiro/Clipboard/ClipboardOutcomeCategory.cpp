/*
 * Gives each outcome category its stored name and finds the category again from such a name. The
 * switch in rawValue is the single table of names, and fromRawValue searches it by way of
 * allCases. A new category therefore needs a case here and an entry in that array; without the
 * entry its name is written but not read back.
 */
#include "Vantiro/Clipboard/ClipboardOutcomeCategory.hpp"

namespace vantiro {

namespace ClipboardOutcomeCategories {

std::string_view rawValue(ClipboardOutcomeCategory category) {
    switch (category) {
    case ClipboardOutcomeCategory::noSelection:
        return "noSelection";
    case ClipboardOutcomeCategory::noRepresentation:
        return "noRepresentation";
    case ClipboardOutcomeCategory::malformedPayload:
        return "malformedPayload";
    case ClipboardOutcomeCategory::restoreLimitExceeded:
        return "restoreLimitExceeded";
    case ClipboardOutcomeCategory::duplicateSourceIdentity:
        return "duplicateSourceIdentity";
    case ClipboardOutcomeCategory::deletedMember:
        return "deletedMember";
    case ClipboardOutcomeCategory::conflictingAsset:
        return "conflictingAsset";
    case ClipboardOutcomeCategory::invalidPlacement:
        return "invalidPlacement";
    case ClipboardOutcomeCategory::outputEncodingFailed:
        return "outputEncodingFailed";
    case ClipboardOutcomeCategory::outputTooLarge:
        return "outputTooLarge";
    case ClipboardOutcomeCategory::pasteboardWriteFailed:
        return "pasteboardWriteFailed";
    case ClipboardOutcomeCategory::transactionRefused:
        return "transactionRefused";
    case ClipboardOutcomeCategory::textOutsideStorableRange:
        return "textOutsideStorableRange";
    }
    // A value that matches none of the enumerators, such as one cast from a stray integer, ends
    // here. Leaving out a default label lets the compiler warn when a new category has no case.
    return "transactionRefused";
}

std::optional<ClipboardOutcomeCategory> fromRawValue(std::string_view text) {
    for (const ClipboardOutcomeCategory category : allCases)
        if (rawValue(category) == text)
            return category;
    return std::nullopt;
}

} // namespace ClipboardOutcomeCategories

} // namespace vantiro
