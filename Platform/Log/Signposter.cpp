/*
 * Opens and closes timed intervals and reports each end to the current sink as a debug record. The
 * state returned by beginInterval carries the identifier and start time to endInterval, which
 * works out the duration from them. Times come from the steady clock, so setting the wall clock
 * does not distort a duration.
 */
#include "Platform/Log/Signposter.hpp"

#include "Platform/Log/LogSink.hpp"
#include "Platform/Log/Logger.hpp"

#include <memory>
#include <optional>
#include <span>

namespace vantiro {

namespace Log {

namespace {
void emit(const std::string& subsystem, const std::string& category, Record::Kind kind, Word name,
          SignpostID id, FormatText format, std::initializer_list<Argument> arguments,
          std::optional<std::chrono::nanoseconds> duration) {
    const std::shared_ptr<Sink> sink = currentSink();
    if (!sink || !sink->isEnabled(Level::debug))
        return;
    Record record;
    record.subsystem = subsystem;
    record.category = category;
    record.level = Level::debug;
    record.kind = kind;
    record.intervalName = std::string(name.text());
    record.signpostID = id.value;
    record.message = Logger::format(format, std::span(arguments.begin(), arguments.size()));
    record.duration = duration;
    sink->write(record);
}
} // namespace

SignpostID Signposter::makeSignpostID() {
    // fetch_add returns the value before the addition, so the first identifier is 1 and 0 remains
    // the mark of a plain message. Relaxed order is enough, since only uniqueness matters.
    return SignpostID{lastID_.fetch_add(1, std::memory_order_relaxed) + 1};
}

SignpostIntervalState Signposter::beginInterval(Word name, SignpostID id, FormatText format,
                                                std::initializer_list<Argument> arguments) const {
    SignpostIntervalState state{id, std::chrono::steady_clock::now(), true};
    emit(subsystem_, category_, Record::Kind::intervalBegin, name, id, format, arguments, std::nullopt);
    return state;
}

void Signposter::endInterval(Word name, SignpostIntervalState& state, FormatText format,
                             std::initializer_list<Argument> arguments) const {
    if (!state.isOpen)
        return;
    // The state closes even when the sink refuses debug records. The flag is not atomic, so one
    // state must not be ended from two threads at once.
    state.isOpen = false;
    const auto duration =
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - state.start);
    emit(subsystem_, category_, Record::Kind::intervalEnd, name, state.id, format, arguments, duration);
}

} // namespace Log

} // namespace vantiro
