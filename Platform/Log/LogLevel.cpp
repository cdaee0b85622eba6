/*
 * Translates between log levels and their lower-case names by scanning one table, so a name that
 * one direction gives is accepted by the other.
 */
#include "Platform/Log/LogLevel.hpp"

#include <array>
#include <cstddef>
#include <utility>

namespace vantiro {

namespace Log {

namespace {
// Names must be written here in lower case, because the lookup folds only the text it is given.
constexpr std::array<std::pair<Level, std::string_view>, 5> names{{
    {Level::debug, "debug"},
    {Level::info, "info"},
    {Level::notice, "notice"},
    {Level::error, "error"},
    {Level::fault, "fault"},
}};

bool equalIgnoringASCIICase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char c = a[i];
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        // Only `a` has been folded, so "Error" matches "error" but not the other way round.
        if (c != b[i])
            return false;
    }
    return true;
}
} // namespace

std::string_view levelName(Level level) {
    for (const auto& [candidate, name] : names)
        if (candidate == level)
            return name;
    return "unknown";
}

std::optional<Level> levelFromName(std::string_view name) {
    for (const auto& [level, candidate] : names)
        if (equalIgnoringASCIICase(name, candidate))
            return level;
    return std::nullopt;
}

} // namespace Log

} // namespace vantiro
