// The one log entry a failed command leaves: "command failed id=" and the command's identifier, at error
// level under the editor's "commands" category. No error description and no user content is logged.
#pragma once

#include "DrawEditor/Commands/EditorCommandID.hpp"

#include <string>

namespace vantiro {

namespace EditorCommandTelemetry {

inline constexpr const char* subsystem = "com.vantiro.mac.editor";
inline constexpr const char* category = "commands";

// Formats nothing when the error level is not enabled.
void recordFailure(const EditorCommandID& id);
std::string failureMessage(const EditorCommandID& id);

} // namespace EditorCommandTelemetry

} // namespace vantiro
