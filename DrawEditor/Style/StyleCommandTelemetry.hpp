// The one log entry a failed style command or opacity drag leaves, at error level under the editor's
// "style" category: the command identifier, how many elements it addressed and whether planning or the
// store failed. Never element content.
#pragma once

#include "DrawEditor/Style/StyleField.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vantiro {

enum class StyleCommandFailureCategory : std::uint8_t { derivation, transaction };

namespace StyleCommandFailureCategories {
std::string_view rawValue(StyleCommandFailureCategory category);
std::optional<StyleCommandFailureCategory> fromRawValue(std::string_view rawValue);
} // namespace StyleCommandFailureCategories

namespace StyleCommandTelemetry {

inline constexpr const char* subsystem = "com.vantiro.mac.editor";
inline constexpr const char* category = "style";

void logFailure(const StyleCommandID& commandID, std::int64_t targetCount,
                StyleCommandFailureCategory category);
// "style command failed id=style.fillStyle targets=3 category=transaction"
std::string message(const StyleCommandID& commandID, std::int64_t targetCount,
                    StyleCommandFailureCategory category);

} // namespace StyleCommandTelemetry

} // namespace vantiro
