/*
 * Evaluates the commands' rules against one context and keeps only the identifiers that passed, so
 * later menu building needs set lookups alone.
 */
#include "Vantiro/Menus/EditorMenuState.hpp"

namespace vantiro {

EditorMenuState EditorMenuState::make(const std::vector<EditorCommand>& commands,
                                      const EditorCommandContext& context) {
    EditorMenuState state;
    // A command without an isOn rule never enters this set.
    for (const EditorCommand& command : commands)
        if (command.isOn && (*command.isOn)(context))
            state.onCommandIDs.insert(command.id);
    for (const EditorCommand& command : commands)
        if (command.isEnabled(context))
            state.enabledCommandIDs.insert(command.id);
    return state;
}

} // namespace vantiro
