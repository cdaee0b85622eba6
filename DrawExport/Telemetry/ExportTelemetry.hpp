// Times the phases of an export as signpost intervals and writes one line per finished or failed export:
// words and counts only, never document content or paths. Subsystem "com.vantiro.mac.export", category
// "export".
#pragma once

#include "DrawExport/Contracts/ExportReport.hpp"
#include "Platform/Log/Signposter.hpp"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vantiro {

enum class ExportPhase { preparation, rendering, encoding, destinationWrite };

namespace ExportPhases {
inline constexpr std::array all{ExportPhase::preparation, ExportPhase::rendering, ExportPhase::encoding,
                                ExportPhase::destinationWrite};
// "preparation", "rendering", "encoding", "destination-write".
std::string_view rawValue(ExportPhase phase);
std::optional<ExportPhase> fromRawValue(std::string_view text);
} // namespace ExportPhases

namespace ExportTelemetry {

inline constexpr std::string_view subsystem = "com.vantiro.mac.export";
inline constexpr std::string_view category = "export";

struct Interval {
    ExportPhase phase = ExportPhase::preparation;
    Log::SignpostIntervalState state;
};

// Named by the phase, with a new signpost identifier and an empty message.
Interval begin(ExportPhase phase);
// Ends it under the same name with "elements=<n> omissions=<n>".
void end(Interval& interval, std::int64_t elements, std::int64_t omissions);
// Ends it under the name "encoding", whatever its phase, with the report's counts.
void end(Interval& interval, const ExportReport& report);

// "export completed format=png elements=3 ... notices=0".
std::string completionMessage(const ExportReport& report);
void logCompleted(const ExportReport& report); // info
// "export failed format=svg phase=destination-write".
std::string failureMessage(ExportPhase phase, const ExportFormatID& formatID);
void logFailure(ExportPhase phase, const ExportFormatID& formatID); // error

} // namespace ExportTelemetry

} // namespace vantiro
