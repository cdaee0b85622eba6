// One entry as a logger or signposter hands it to the sink: who wrote it (subsystem and category), how
// important it is, and either a message or the begin or end of a timed interval.
#pragma once

#include "Platform/Log/LogLevel.hpp"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

namespace vantiro {

namespace Log {

struct Record {
    enum class Kind {
        message,       // a log line
        intervalBegin, // a signpost interval opened
        intervalEnd,   // a signpost interval closed; `duration` holds its length
    };

    std::string subsystem;
    std::string category;
    Level level = Level::info;
    Kind kind = Kind::message;
    // The interval's name and signpost identifier; empty and 0 for a message.
    std::string intervalName;
    std::uint64_t signpostID = 0;
    // The formatted text (possibly empty for an interval).
    std::string message;
    std::optional<std::chrono::nanoseconds> duration;

    bool operator==(const Record&) const = default;
};

} // namespace Log

} // namespace vantiro
