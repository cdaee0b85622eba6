// What the focused document window lends the menu bar: its command registry, the context its commands run
// against and the menu state taken when it was published. Two focus values are the same when they name
// the same session and store and their menu states are equal: the menus are built again only when that
// changes. Choosing an item runs its command through run, which asks the command itself whether it is
// enabled at that moment and logs a failure with the command's identifier.
#pragma once

#include "DrawEditor/Commands/EditorCommandRegistry.hpp"
#include "Vantiro/Menus/EditorMenuState.hpp"

#include <memory>
#include <optional>

namespace vantiro {

struct EditorCommandFocus {
    std::shared_ptr<const EditorCommandRegistry> registry;
    EditorCommandContext context;
    EditorMenuState menuState;

    // Over the registry's commands and the context.
    static EditorCommandFocus make(std::shared_ptr<const EditorCommandRegistry> registry,
                                   const EditorCommandContext& context);

    // Absent when the registry has no such command or its perform failed (logged as "command failed
    // id=..."); unavailable when the command is not enabled now.
    std::optional<CommandOutcome> run(const EditorCommandID& id) const;

    friend bool operator==(const EditorCommandFocus& a, const EditorCommandFocus& b) {
        return &a.context.session == &b.context.session && &a.context.store == &b.context.store &&
               a.menuState == b.menuState;
    }
};

// The lattice rule the nudge commands snap by, and a registry of the default command list over it: what
// every window and the menus' fallback use.
GridIntervalSource gridLatticeInterval();
std::shared_ptr<const EditorCommandRegistry> makeDefaultCommandRegistry();

} // namespace vantiro
