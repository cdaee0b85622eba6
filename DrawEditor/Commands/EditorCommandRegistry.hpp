// The editor's commands in their fixed order, and the lookups the canvas and the application's menus need:
// by identifier, by a typed tool key, and the named groups the menus are built from. The default list is
// the program's command vocabulary: ten tools, ten session, view and file commands, sixteen selection
// commands. Enabled rules are asked when a menu is about to show or a key arrives, never on every store
// event: some of them walk the scene.
#pragma once

#include "DrawEditor/Actions/NudgeDirection.hpp"
#include "DrawEditor/Commands/EditorCommand.hpp"
#include "DrawEditor/Session/EditorFocus.hpp"

#include <expected>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

namespace vantiro {

// The scene interval of the snapping lattice for the document's grid size (possibly absent) and the zoom,
// or none when no lattice can be built. The nudge commands use it when snapping is on; without one given
// they use the grid lattice's own rule (latticeGridInterval).
using GridIntervalSource = std::function<std::optional<double>(std::optional<double> gridSize, double zoom)>;

// GridLattice's interval: the grid size scaled to lie 16 to 32 view points apart at the zoom.
std::optional<double> latticeGridInterval(std::optional<double> gridSize, double zoom);

class EditorCommandRegistry {
public:
    // The default list, nudging by the grid lattice's interval.
    EditorCommandRegistry() : EditorCommandRegistry(GridIntervalSource(latticeGridInterval)) {}
    explicit EditorCommandRegistry(GridIntervalSource gridInterval);
    explicit EditorCommandRegistry(std::vector<EditorCommand> commands) : commands_(std::move(commands)) {}

    const std::vector<EditorCommand>& commands() const { return commands_; }

    // The first command with the identifier; null when none. Valid while the registry lives.
    const EditorCommand* command(const EditorCommandID& id) const;
    // The first command with a tool key equal to the typed characters lower-cased; none unless the canvas
    // has the keyboard.
    const EditorCommand* commandForShortcutKey(std::string_view characters, EditorFocus focus) const;

    // Each group in its own order; identifiers the registry lacks are skipped.
    std::vector<const EditorCommand*> toolCommands() const;
    std::vector<const EditorCommand*> editCommands() const;
    std::vector<const EditorCommand*> arrangeCommands() const;
    std::vector<const EditorCommand*> groupingCommands() const;
    std::vector<const EditorCommand*> zoomCommands() const;
    const EditorCommand* gridVisibilityCommand() const;
    const EditorCommand* gridSnappingCommand() const;
    const EditorCommand* inspectorVisibilityCommand() const;
    const EditorCommand* exportCommand() const;

    static std::vector<EditorCommand> makeDefaultCommands(const GridIntervalSource& gridInterval);
    static std::vector<EditorCommand> makeSelectionCommands(const GridIntervalSource& gridInterval);
    static std::vector<EditorCommand> makeArrangeCommands();

    // Snapping off: 1, or 10 accelerated. On: the lattice's interval (the source's, or the lattice's own
    // when none is given), or 1 accelerated; unavailableLattice when no lattice can be built.
    static std::expected<double, NudgeStepError>
    nudgeStep(const EditorCommandContext& context, bool accelerated, const GridIntervalSource& gridInterval);
    static std::expected<void, EditorCommandError> performNudge(NudgeDirection direction, bool accelerated,
                                                                const EditorCommandContext& context,
                                                                const GridIntervalSource& gridInterval);

private:
    std::vector<const EditorCommand*> lookUp(const std::vector<EditorCommandID>& ids) const;

    std::vector<EditorCommand> commands_;
};

} // namespace vantiro
