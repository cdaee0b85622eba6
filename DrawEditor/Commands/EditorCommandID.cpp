/*
 * Builds command identifiers by joining a fixed prefix to a raw value, and stores shortcut keys in
 * lower case.
 */
#include "DrawEditor/Commands/EditorCommandID.hpp"

#include "DrawEditor/Actions/NudgeDirection.hpp"

#include <cctype>

namespace vantiro {

EditorCommandID EditorCommandID::tool(ToolID tool) {
    return {"tool." + std::string(ToolIDs::rawValue(tool))};
}

EditorCommandID EditorCommandID::nudge(NudgeDirection direction, bool accelerated) {
    // Acceleration changes only the prefix, so each direction has two distinct identifiers.
    return {(accelerated ? "selection.nudge.accelerated." : "selection.nudge.") +
            std::string(NudgeDirections::rawValue(direction))};
}

// "R" and "r" make the same key.
ToolShortcut::ToolShortcut(std::string_view key) : key_(key) {
    for (char& character : key_)
        character = static_cast<char>(std::tolower(static_cast<unsigned char>(character)));
}

} // namespace vantiro
