// Timed intervals ("signposts") for one subsystem identifier and category: a phase is opened with a
// fresh identifier and closed by the same state, and both ends go to the sink at debug level, the end
// with the interval's duration. Profiling a load or a render reads these.
#pragma once

#include "Platform/Log/LogArgument.hpp"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <initializer_list>
#include <string>

namespace vantiro {

namespace Log {

struct SignpostID {
    std::uint64_t value = 0;
    bool operator==(const SignpostID&) const = default;
};

// An interval as begun: its identifier, when it started and whether it is still open.
struct SignpostIntervalState {
    SignpostID id;
    std::chrono::steady_clock::time_point start;
    bool isOpen = false;
};

class Signposter {
public:
    Signposter(std::string subsystem, std::string category)
        : subsystem_(std::move(subsystem)), category_(std::move(category)) {}
    Signposter(const Signposter&) = delete;
    Signposter& operator=(const Signposter&) = delete;

    // Unique among the identifiers of this signposter; safe from any thread.
    SignpostID makeSignpostID();

    SignpostIntervalState beginInterval(Word name, SignpostID id, FormatText format = "",
                                        std::initializer_list<Argument> arguments = {}) const;
    // Closes an open interval and marks the state closed; a closed state is left alone, so an interval
    // ends at most once.
    void endInterval(Word name, SignpostIntervalState& state, FormatText format = "",
                     std::initializer_list<Argument> arguments = {}) const;

private:
    std::string subsystem_;
    std::string category_;
    std::atomic<std::uint64_t> lastID_{0};
};

} // namespace Log

} // namespace vantiro
