// A logger for one subsystem identifier and category ("com.vantiro.mac.persistence", "restore"): log lines
// at a level, formatted only when the current sink takes that level. Holds no state but its names, so it
// is safe to share between threads.
#pragma once

#include "Platform/Log/LogArgument.hpp"
#include "Platform/Log/LogLevel.hpp"

#include <initializer_list>
#include <span>
#include <string>

namespace vantiro {

namespace Log {

class Logger {
public:
    Logger(std::string subsystem, std::string category)
        : subsystem_(std::move(subsystem)), category_(std::move(category)) {}

    const std::string& subsystem() const { return subsystem_; }
    const std::string& category() const { return category_; }

    void log(Level level, FormatText format, std::initializer_list<Argument> arguments = {}) const;
    void debug(FormatText format, std::initializer_list<Argument> arguments = {}) const {
        log(Level::debug, format, arguments);
    }
    void info(FormatText format, std::initializer_list<Argument> arguments = {}) const {
        log(Level::info, format, arguments);
    }
    void notice(FormatText format, std::initializer_list<Argument> arguments = {}) const {
        log(Level::notice, format, arguments);
    }
    void error(FormatText format, std::initializer_list<Argument> arguments = {}) const {
        log(Level::error, format, arguments);
    }
    void fault(FormatText format, std::initializer_list<Argument> arguments = {}) const {
        log(Level::fault, format, arguments);
    }

    // The text with each "{}" replaced by the next argument; surplus placeholders stay as written and
    // surplus arguments are left out. Numbers in their shortest exact form, flags as true or false.
    static std::string format(FormatText format, std::span<const Argument> arguments);

private:
    std::string subsystem_;
    std::string category_;
};

} // namespace Log

} // namespace vantiro
