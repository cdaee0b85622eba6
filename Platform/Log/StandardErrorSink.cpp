/*
 * Writes records at or above a threshold to standard error, one line each. The threshold is
 * settled at construction, so a later change to the environment variable has no effect on an
 * existing sink.
 */
#include "Platform/Log/StandardErrorSink.hpp"

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace vantiro {

namespace Log {

StandardErrorSink::StandardErrorSink()
    : threshold_(thresholdFromSetting(std::getenv(std::string(levelVariable).c_str()))) {}

std::optional<Level> StandardErrorSink::thresholdFromSetting(const char* setting) {
    if (setting == nullptr)
        return Level::notice;
    const std::string_view text(setting);
    // Only these two spellings switch output off; "Off" is not a level name either and so ends up
    // as notice.
    if (text == "off" || text == "OFF")
        return std::nullopt;
    return levelFromName(text).value_or(Level::notice);
}

std::string StandardErrorSink::formatLine(const Record& record) {
    std::string line;
    line.reserve(record.subsystem.size() + record.category.size() + record.message.size() + 48);
    line += record.subsystem;
    line += ':';
    line += record.category;
    line += ' ';
    line += levelName(record.level);
    if (record.kind != Record::Kind::message) {
        line += record.kind == Record::Kind::intervalBegin ? " begin " : " end ";
        line += record.intervalName;
        line += " id=";
        line += std::to_string(record.signpostID);
        if (record.duration) {
            char buffer[32];
            // Nanoseconds become milliseconds with three decimals: 1,234,567 gives "1.235". Even
            // the largest 64-bit count needs only 17 characters, well within the buffer.
            const double milliseconds = static_cast<double>(record.duration->count()) / 1e6;
            const auto written =
                std::to_chars(buffer, buffer + sizeof buffer, milliseconds, std::chars_format::fixed, 3);
            line += " ms=";
            line.append(buffer, written.ptr);
        }
    }
    if (!record.message.empty()) {
        line += ' ';
        line += record.message;
    }
    return line;
}

void StandardErrorSink::write(const Record& record) {
    if (!isEnabled(record.level))
        return;
    std::string line = formatLine(record);
    line += '\n';
    // The line is complete, newline included, before the lock is taken, so formatting holds up no
    // other thread and lines written through this sink do not interleave.
    const std::lock_guard lock(mutex_);
    std::fwrite(line.data(), 1, line.size(), stderr);
}

} // namespace Log

} // namespace vantiro
