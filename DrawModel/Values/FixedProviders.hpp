// Repeatable providers for tests and tools: counted identifiers, a clock that stands still and random
// numbers from a given sequence. Copies of a provider share its position, as live providers share the
// system's state.
#pragma once

#include "DrawModel/Values/ElementProviders.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace vantiro {

namespace FixedProviders {
// prefix + 1, prefix + 2, ... ("id-1", "id-2", ... by default).
ElementIDProvider countingIDs(std::string prefix = "id-");
// Always the given time.
ClockProvider fixedClock(std::int64_t milliseconds);
// The values in order, starting over after the last; 0 forever when the list is empty.
RandomProvider sequence(std::vector<std::int64_t> values);
// first, first + 1, first + 2, ...
RandomProvider counting(std::int64_t first);
// countingIDs("id-"), fixedClock(1'700'000'000'000) and counting(1): every fresh set gives the same
// identifiers, times, seeds and nonces for the same calls.
ElementProviders deterministic();
} // namespace FixedProviders

} // namespace vantiro
