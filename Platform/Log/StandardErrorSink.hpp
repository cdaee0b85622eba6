// The default log sink: one line per record on standard error, from the level set by the environment
// variable VANTIRO_LOG_LEVEL ("debug", "info", "notice", "error", "fault" or "off"; "notice" when unset
// or unreadable) upwards.
#pragma once

#include "Platform/Log/LogSink.hpp"

#include <mutex>
#include <optional>
#include <string_view>

namespace vantiro {

namespace Log {

class StandardErrorSink final : public Sink {
public:
    static constexpr std::string_view levelVariable = "VANTIRO_LOG_LEVEL";

    // Reads the threshold from the environment once.
    StandardErrorSink();
    // A fixed threshold; nothing is written when there is none.
    explicit StandardErrorSink(std::optional<Level> threshold) : threshold_(threshold) {}

    // The threshold a value of VANTIRO_LOG_LEVEL selects ("off" gives none; a missing or unknown value
    // gives notice).
    static std::optional<Level> thresholdFromSetting(const char* setting);

    bool isEnabled(Level level) const override { return threshold_ && level >= *threshold_; }
    void write(const Record& record) override;

    // "<subsystem>:<category> <level> <message>", intervals as "begin <name> id=<n>" and
    // "end <name> id=<n> ms=<duration>" before the message.
    static std::string formatLine(const Record& record);

private:
    std::optional<Level> threshold_;
    std::mutex mutex_;
};

} // namespace Log

} // namespace vantiro
