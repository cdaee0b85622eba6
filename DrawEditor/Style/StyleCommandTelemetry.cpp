/*
 * Turns a failed style command into text in two ways: one function writes it to a shared logger at
 * error level, the other returns the same wording as a string. Both take the category word from
 * the same enum-to-text mapping, which also has a reverse lookup.
 */
#include "DrawEditor/Style/StyleCommandTelemetry.hpp"

#include "Platform/Log/Logger.hpp"

namespace vantiro {

namespace StyleCommandFailureCategories {
std::string_view rawValue(StyleCommandFailureCategory category) {
    // Every value except derivation reads as "transaction", so a new enumerator needs its own
    // branch here and in fromRawValue.
    return category == StyleCommandFailureCategory::derivation ? "derivation" : "transaction";
}

// Matches exact, case-sensitive text: "Derivation" or an empty view gives nullopt.
std::optional<StyleCommandFailureCategory> fromRawValue(std::string_view rawValue) {
    if (rawValue == "derivation")
        return StyleCommandFailureCategory::derivation;
    if (rawValue == "transaction")
        return StyleCommandFailureCategory::transaction;
    return std::nullopt;
}
} // namespace StyleCommandFailureCategories

namespace StyleCommandTelemetry {

namespace {
const Log::Logger& styleLogger() {
    // Built on the first call and reused afterwards; initialization of a local static is
    // thread-safe.
    static const Log::Logger instance{subsystem, category};
    return instance;
}
} // namespace

void logFailure(const StyleCommandID& commandID, std::int64_t targetCount,
                StyleCommandFailureCategory failureCategory) {
    // Identifiers come from the program's table of style fields, never from a document.
    styleLogger().error("style command failed id={} targets={} category={}",
                        {Log::Word::named(commandID.rawValue), targetCount,
                         Log::Word::named(StyleCommandFailureCategories::rawValue(failureCategory))});
}

std::string message(const StyleCommandID& commandID, std::int64_t targetCount,
                    StyleCommandFailureCategory failureCategory) {
    // Repeats the format string of logFailure by hand, so change both together.
    return "style command failed id=" + commandID.rawValue + " targets=" + std::to_string(targetCount) +
           " category=" + std::string(StyleCommandFailureCategories::rawValue(failureCategory));
}

} // namespace StyleCommandTelemetry

} // namespace vantiro
