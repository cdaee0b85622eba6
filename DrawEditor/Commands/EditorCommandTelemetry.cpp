#include "DrawEditor/Commands/EditorCommandTelemetry.hpp"

#include "Platform/Log/Logger.hpp"

namespace vantiro {

namespace EditorCommandTelemetry {

namespace {
const Log::Logger& commandsLogger() {
    static const Log::Logger instance{subsystem, category};
    return instance;
}
} // namespace

void recordFailure(const EditorCommandID& id) {
    // Command identifiers come from the program's own table of commands, never from a document.
    commandsLogger().error("command failed id={}", {Log::Word::named(id.rawValue)});
}

std::string failureMessage(const EditorCommandID& id) {
    return "command failed id=" + id.rawValue;
}

} // namespace EditorCommandTelemetry

} // namespace vantiro
