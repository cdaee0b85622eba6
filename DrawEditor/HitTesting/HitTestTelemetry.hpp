// Publishes the counters of each scene hit test as a timed interval under "com.vantiro.mac.editor",
// category "hit-testing", and as a one-line summary. Only counts are written, never document content; the
// hit test itself logs nothing and does not depend on any of this.
#pragma once

#include "DrawEditor/HitTesting/HitTestResult.hpp"
#include "Platform/Log/Signposter.hpp"

#include <optional>
#include <string>
#include <string_view>

namespace vantiro {

// The one phase of a hit test; its raw value is the interval's name.
enum class HitTestPhase { candidateQuery };

namespace HitTestPhases {
// "candidate-query".
std::string_view rawValue(HitTestPhase phase);
// Exact matches only.
std::optional<HitTestPhase> fromRawValue(std::string_view rawValue);
} // namespace HitTestPhases

namespace HitTestTelemetry {

inline constexpr std::string_view subsystem = "com.vantiro.mac.editor";
inline constexpr std::string_view category = "hit-testing";

// Created once, on first use, from any thread.
Log::Signposter& signposter();

struct Interval {
    Log::SignpostIntervalState state;
};

// Opens an interval named after the phase with a new signpost identifier and an empty message.
Interval begin(HitTestPhase phase);
// Ends it with "considered=<n> skipped=<n> rejected=<n> precise=<n> hits=<n>". An interval that already
// ended gets an end marked "[Error] Interval already ended" instead.
void end(Interval& interval, const HitTestStatistics& statistics);
// "hit-test phase=candidate-query considered=3 skipped=1 rejected=0 precise=2 hits=1".
std::string summary(const HitTestStatistics& statistics);

} // namespace HitTestTelemetry

} // namespace vantiro
