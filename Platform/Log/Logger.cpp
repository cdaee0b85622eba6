/*
 * Turns a format text and its arguments into one record and hands it to the current sink. The sink
 * is asked about the level first, so a line it refuses costs no formatting. The record carries the
 * logger's own subsystem and category. Signposter uses the same formatting for its intervals.
 */
#include "Platform/Log/Logger.hpp"

#include "Platform/Log/LogRecord.hpp"
#include "Platform/Log/LogSink.hpp"

#include <charconv>
#include <memory>
#include <type_traits>

namespace vantiro {

namespace Log {

namespace {
void append(std::string& out, const Argument& argument) {
    std::visit(
        [&out](const auto& value) {
            using T = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<T, Word>) {
                out += value.text();
            } else if constexpr (std::is_same_v<T, bool>) {
                out += value ? "true" : "false";
            } else {
                // to_chars writes no terminator, so only the characters up to `written.ptr` are
                // appended.
                char buffer[40];
                const auto written = std::to_chars(buffer, buffer + sizeof buffer, value);
                out.append(buffer, written.ptr);
            }
        },
        argument.value());
}
} // namespace

std::string Logger::format(FormatText format, std::span<const Argument> arguments) {
    const std::string_view text = format.text();
    std::string out;
    out.reserve(text.size() + 16 * arguments.size());
    std::size_t next = 0;
    std::size_t position = 0;
    while (position < text.size()) {
        const std::size_t placeholder = text.find("{}", position);
        // With "a {} b {}" and the single argument 7, the first pass writes "a 7" and moves to
        // position 4; the second finds no argument left and copies " b {}" unchanged.
        if (placeholder == std::string_view::npos || next == arguments.size()) {
            out += text.substr(position);
            break;
        }
        out += text.substr(position, placeholder - position);
        append(out, arguments[next++]);
        position = placeholder + 2;
    }
    return out;
}

void Logger::log(Level level, FormatText formatText, std::initializer_list<Argument> arguments) const {
    // Holding the pointer keeps the sink alive until write returns, even if another thread
    // replaces it meanwhile.
    const std::shared_ptr<Sink> sink = currentSink();
    if (!sink || !sink->isEnabled(level))
        return;
    Record record;
    record.subsystem = subsystem_;
    record.category = category_;
    record.level = level;
    record.message = format(formatText, std::span(arguments.begin(), arguments.size()));
    sink->write(record);
}

} // namespace Log

} // namespace vantiro
