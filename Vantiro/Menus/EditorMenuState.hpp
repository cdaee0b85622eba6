// A snapshot of which of a window's commands are on and which are enabled, taken when the window publishes
// its command focus, so that the menus never ask the commands themselves (some enabled rules walk the
// scene). Equal when both sets are equal.
#pragma once

#include "DrawEditor/Commands/EditorCommand.hpp"

#include <unordered_set>
#include <vector>

namespace vantiro {

struct EditorMenuState {
    std::unordered_set<EditorCommandID> onCommandIDs;
    std::unordered_set<EditorCommandID> enabledCommandIDs;

    // Every isOn once, then every isEnabled once, in registry order.
    static EditorMenuState make(const std::vector<EditorCommand>& commands,
                                const EditorCommandContext& context);

    bool operator==(const EditorMenuState&) const = default;
};

} // namespace vantiro
