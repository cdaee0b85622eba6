// How important a log line is, from debug detail to faults. Sinks filter by level; the standard-error
// sink takes its threshold from the environment.
#pragma once

#include <optional>
#include <string_view>

namespace vantiro {

namespace Log {

// In increasing importance.
enum class Level { debug, info, notice, error, fault };

// "debug", "info", "notice", "error", "fault".
std::string_view levelName(Level level);
// The level of one of the names above, ignoring ASCII case; nothing for any other text.
std::optional<Level> levelFromName(std::string_view name);

} // namespace Log

} // namespace vantiro
