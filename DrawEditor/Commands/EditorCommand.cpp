/*
 * Runs a command behind its enabled test and builds its title with the shortcut. Both isEnabled
 * and perform must hold a function, since calling an empty std::function throws.
 */
#include "DrawEditor/Commands/EditorCommand.hpp"

#include <cctype>

namespace vantiro {

std::expected<CommandOutcome, EditorCommandError>
EditorCommand::run(const EditorCommandContext& context) const {
    if (!isEnabled(context))
        return CommandOutcome::unavailable(id);
    if (auto performed = perform(context); !performed)
        return std::unexpected(std::move(performed).error());
    return CommandOutcome::performed(id);
}

std::string EditorCommand::titleWithShortcut() const {
    if (shortcuts.empty())
        return title;
    std::string key = shortcuts.front().key();
    // toupper is undefined for negative values, hence the cast to unsigned char.
    for (char& character : key)
        character = static_cast<char>(std::toupper(static_cast<unsigned char>(character)));
    return title + " (" + key + ")";
}

} // namespace vantiro
