// Every document load is one timed "restore" interval and ends with one log line naming its outcome, so
// that loads can be profiled and their failures counted. Only words and counts are logged, never
// document text. Subsystem "com.vantiro.mac.persistence", category "restore".
#pragma once

#include "DrawPersistence/Telemetry/RestoreOutcomeCategory.hpp"
#include "Platform/Log/Logger.hpp"
#include "Platform/Log/Signposter.hpp"

#include <cstdint>

namespace vantiro {

namespace RestoreTelemetry {

inline constexpr std::string_view subsystem = "com.vantiro.mac.persistence";
inline constexpr std::string_view category = "restore";

// Created once, on first use, from any thread.
const Log::Logger& logger();
Log::Signposter& signposter();

struct Interval {
    Log::SignpostIntervalState state;
    // The size of the document being loaded.
    std::int64_t byteCount = 0;
};

// Opens a "restore" interval with a new signpost identifier and an empty message.
Interval begin(std::int64_t byteCount);
// Ends the interval, then logs at info level
// "restore outcome=success bytes=<n> elements=<n> diagnostics=<n>".
void succeeded(Interval& interval, std::int64_t elementCount, std::int64_t diagnosticCount);
// Ends the interval, then logs at error level "restore outcome=<category> bytes=<n>".
void failed(Interval& interval, RestoreOutcomeCategory category);

} // namespace RestoreTelemetry

} // namespace vantiro
