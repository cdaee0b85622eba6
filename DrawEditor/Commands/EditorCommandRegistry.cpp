/*
 * Builds the editor's table of commands and answers lookups into it. Free functions make the tool,
 * session, view, file and selection commands as plain values, each holding its title, keys and the
 * closures that tell whether it may run and run it; the constructor joins them into one list.
 * Those closures keep no editor state: session, store and viewport arrive in the context passed at
 * call time. The lookups return pointers into that list, and the menu groups are identifier lists
 * resolved through it. Neither building nor looking up asks whether a command is enabled, so a
 * caller has to ask before performing.
 */
#include "DrawEditor/Commands/EditorCommandRegistry.hpp"

#include "DrawEditor/Actions/ArrangeAvailability.hpp"
#include "DrawEditor/Actions/SelectedElements.hpp"
#include "DrawEditor/Gestures/GridLattice.hpp"
#include "DrawEditor/Viewport/CanvasZoomActions.hpp"
#include "DrawModel/Relationships/Groups/GroupMutation.hpp"
#include "Platform/Expected.hpp"

#include <array>
#include <cctype>
#include <memory>
#include <string>

namespace vantiro {

namespace {
using Shortcut = MenuShortcut::Modifier;

// Ignores its result: the commands report only failure.
template <class Action> std::expected<void, EditorCommandError> discardingResult(Action&& action) {
    // A failed action leaves the function here with its error, converted to EditorCommandError. A
    // successful value, of whatever type, is dropped, which lets actions with different result
    // types share one perform signature.
    VANTIRO_TRY(std::forward<Action>(action)());
    return {};
}

// Weaker than isSelectionEditable: a running gesture preview or an empty selection does not
// disable the commands that use this rule.
bool notTextEditing(const EditorCommandContext& context) {
    return !context.isTextEditing();
}

// No text edit, no gesture preview and at least one editable selected element.
bool isSelectionEditable(const EditorCommandContext& context) {
    // The idle check comes first, so the snapshot is not searched during a text edit or a gesture.
    // An empty selection gives false, as does one whose identifiers match no editable element.
    return context.isIdle() && hasElementWithIDs(context.store.snapshot(), context.session.selectedIDs());
}

// The zoom actions over the context's viewport state, which the context only refers to.
CanvasZoomActions zoomActions(const EditorCommandContext& context) {
    // The aliasing constructor with an empty owner gives a shared_ptr that points at the viewport
    // state but owns nothing, so destroying it never deletes the state. The result must therefore
    // not outlive the context's viewport state; the callers here use it within one expression.
    return CanvasZoomActions(
        std::shared_ptr<CanvasViewportState>(std::shared_ptr<void>(), &context.viewportState));
}

// Makes a menu title by upper-casing the first letter of the tool's raw value, so a leading 'r'
// becomes 'R' and the rest stays as it is. The raw value must not be empty, because front() needs
// a character.
std::string toolTitle(ToolID tool) {
    std::string title(ToolIDs::rawValue(tool));
    // The cast to unsigned char is needed because toupper is undefined for negative values, which
    // a plain char can hold.
    title.front() = static_cast<char>(std::toupper(static_cast<unsigned char>(title.front())));
    return title;
}

// The symbol and keys of one tool. Both hold pointers to string literals, so copies stay valid for
// the whole program.
struct ToolPresentation {
    const char* symbolName;
    std::vector<const char*> keys;
};

// Maps a tool to its symbol and its single-letter or digit keys. No key may appear under two
// tools: the lookup stops at the first match, so the later tool could not be reached by it. That
// is why triangle has "g" while "t" belongs to text. Keys are written in lower case, the form
// ToolShortcut stores.
ToolPresentation toolPresentation(ToolID tool) {
    switch (tool) {
    case ToolID::select:
        return {"cursorarrow", {"v", "1"}};
    case ToolID::hand:
        return {"hand.raised", {"h"}};
    case ToolID::rectangle:
        return {"rectangle", {"r", "2"}};
    case ToolID::diamond:
        return {"diamond", {"d"}};
    case ToolID::ellipse:
        return {"circle", {"o", "e"}};
    case ToolID::arrow:
        return {"arrow.up.right", {"a"}};
    case ToolID::line:
        return {"line.diagonal", {"l"}};
    case ToolID::pencil:
        return {"pencil.tip", {"p"}};
    case ToolID::triangle:
        return {"triangle", {"g"}};
    case ToolID::text:
        return {"textformat", {"t"}};
    }
    // Reached only by a value outside the enumerators above. With no default label in the switch,
    // compilers can warn when a new tool has no case.
    return {"", {}};
}

// Makes one command per tool, in the order of ToolIDs::allCases. These are the commands that carry
// typed keys; the other builders leave the shortcuts empty and may offer a menu shortcut instead.
std::vector<EditorCommand> makeToolCommands() {
    std::vector<EditorCommand> commands;
    for (const ToolID tool : ToolIDs::allCases) {
        const ToolPresentation presentation = toolPresentation(tool);
        std::vector<ToolShortcut> shortcuts;
        for (const char* key : presentation.keys)
            shortcuts.emplace_back(key);
        commands.push_back(EditorCommand{
            .id = EditorCommandID::tool(tool),
            .title = toolTitle(tool),
            .alternateTitle = std::nullopt,
            .symbolName = presentation.symbolName,
            .shortcuts = std::move(shortcuts),
            .menuShortcut = std::nullopt,
            .isEnabled = notTextEditing,
            .isOn = std::nullopt,
            .perform =
                [tool](const EditorCommandContext& context) -> std::expected<void, EditorCommandError> {
                // The tool is captured by value, because the loop variable is gone by the time the
                // command runs.
                context.session.selectTool(tool);
                return {};
            },
        });
    }
    return commands;
}

// A command without tool keys whose perform cannot fail.
EditorCommand plainCommand(EditorCommandID id, std::string title, std::string symbolName,
                           std::optional<MenuShortcut> menuShortcut, EditorCommand::Predicate isEnabled,
                           std::optional<EditorCommand::Predicate> isOn,
                           std::function<void(const EditorCommandContext&)> action) {
    return EditorCommand{
        .id = std::move(id),
        .title = std::move(title),
        .alternateTitle = std::nullopt,
        .symbolName = std::move(symbolName),
        .shortcuts = {},
        .menuShortcut = menuShortcut,
        .isEnabled = std::move(isEnabled),
        .isOn = std::move(isOn),
        .perform = [action = std::move(action)](
                       const EditorCommandContext& context) -> std::expected<void, EditorCommandError> {
            // The wrapped action returns nothing, so this adapter always reports success. An
            // action that can fail must build its command another way, as zoomCommand and
            // selectionCommand do, or its error would be lost.
            action(context);
            return {};
        },
    };
}

// Pairs a test with a step, both given as const member functions of CanvasZoomActions. The wrapper
// is rebuilt from the context on each call, so both work on the viewport as it is then rather than
// as it was when the table was made.
EditorCommand zoomCommand(EditorCommandID id, std::string title, std::string symbolName,
                          MenuShortcut shortcut, bool (CanvasZoomActions::*canStep)() const,
                          std::expected<void, CanvasZoomError> (CanvasZoomActions::*step)() const) {
    return EditorCommand{
        .id = std::move(id),
        .title = std::move(title),
        .alternateTitle = std::nullopt,
        .symbolName = std::move(symbolName),
        .shortcuts = {},
        .menuShortcut = shortcut,
        .isEnabled =
            [canStep](const EditorCommandContext& context) { return (zoomActions(context).*canStep)(); },
        .isOn = std::nullopt,
        .perform = [step](const EditorCommandContext& context) -> std::expected<void, EditorCommandError> {
            // A step can still fail after the enabled test passed, and its error then leaves the
            // closure here as an EditorCommandError.
            VANTIRO_TRY((zoomActions(context).*step)());
            return {};
        },
    };
}

std::vector<EditorCommand> makeSessionViewAndFileCommands() {
    std::vector<EditorCommand> commands;
    // The isOn predicate reads the same session flag that the action toggles, so a menu's check
    // mark follows the session and the command stores no state of its own.
    commands.push_back(plainCommand(
        EditorCommandID::toolLockToggle(), "Keep Tool Active", "lock", std::nullopt, notTextEditing,
        [](const EditorCommandContext& context) { return context.session.isToolLocked(); },
        [](const EditorCommandContext& context) { context.session.toggleToolLock(); }));
    commands.push_back(
        plainCommand(EditorCommandID::selectAll(), "Select All", "square.dashed.inset.filled", std::nullopt,
                     notTextEditing, std::nullopt,
                     [](const EditorCommandContext& context) { context.session.selectAll(); }));
    // Unlike Select All, this also needs a non-empty selection. It looks at the identifiers alone,
    // so it stays enabled even when none of the selected elements is editable.
    commands.push_back(plainCommand(
        EditorCommandID::deselectAll(), "Deselect All", "cursorarrow.slash",
        MenuShortcut{'a', Shortcut::command | Shortcut::shift},
        [](const EditorCommandContext& context) {
            return !context.isTextEditing() && !context.session.selectedIDs().empty();
        },
        std::nullopt, [](const EditorCommandContext& context) { context.session.clearSelection(); }));
    // Showing the grid, snapping and the inspector change how the editor looks or behaves rather
    // than the drawing, so they stay enabled during text edits and gestures.
    const auto always = [](const EditorCommandContext&) { return true; };
    commands.push_back(plainCommand(
        EditorCommandID::toggleGridVisibility(), "Show Grid", "circle.grid.3x3", std::nullopt, always,
        [](const EditorCommandContext& context) { return context.session.isGridVisible(); },
        [](const EditorCommandContext& context) { context.session.toggleGridVisibility(); }));
    commands.push_back(plainCommand(
        EditorCommandID::toggleGridSnapping(), "Snap to Grid", "circle.grid.3x3", std::nullopt, always,
        [](const EditorCommandContext& context) { return context.session.isGridSnappingEnabled(); },
        [](const EditorCommandContext& context) { context.session.toggleGridSnapping(); }));
    EditorCommand inspector = plainCommand(
        EditorCommandID::toggleInspector(), "Show Inspector", "sidebar.right",
        MenuShortcut{'i', Shortcut::command | Shortcut::option}, always,
        [](const EditorCommandContext& context) { return context.session.isInspectorVisible(); },
        [](const EditorCommandContext& context) { context.session.toggleInspector(); });
    // Set after construction because plainCommand leaves the alternate title empty. The grid
    // commands keep a single title and tell their state through isOn alone.
    inspector.alternateTitle = "Hide Inspector";
    commands.push_back(std::move(inspector));
    commands.push_back(zoomCommand(EditorCommandID::zoomIn(), "Zoom In", "plus.magnifyingglass",
                                   MenuShortcut{'+', Shortcut::command}, &CanvasZoomActions::canZoomIn,
                                   &CanvasZoomActions::zoomIn));
    commands.push_back(zoomCommand(EditorCommandID::zoomOut(), "Zoom Out", "minus.magnifyingglass",
                                   MenuShortcut{'-', Shortcut::command}, &CanvasZoomActions::canZoomOut,
                                   &CanvasZoomActions::zoomOut));
    commands.push_back(zoomCommand(EditorCommandID::actualSize(), "Actual Size", "1.magnifyingglass",
                                   MenuShortcut{'0', Shortcut::command},
                                   &CanvasZoomActions::canZoomToActualSize,
                                   &CanvasZoomActions::zoomToActualSize));
    commands.push_back(plainCommand(
        EditorCommandID::exportDrawing(), "Export\u2026", "square.and.arrow.up", std::nullopt,
        [](const EditorCommandContext& context) {
            // Export waits until no text edit and no gesture is open, and then needs something
            // visible to draw and an export action that is available. The checks stop at the first
            // that fails.
            return !context.isTextEditing() && !context.store.hasActiveGesture() &&
                   context.hasVisibleElements() && context.exportActions.isExportAvailable();
        },
        std::nullopt, [](const EditorCommandContext& context) { context.exportActions.presentExport(); }));
    return commands;
}

// One z-order command: whether its move would change the order of the selected elements (labels left
// out), and the action that moves them (labels carried).
struct ArrangePresentation {
    // Also the key by which arrangeCommands finds the command again, so the menu group and the
    // registered commands come from the same rows.
    EditorCommandID id;
    const char* title;
    const char* symbolName;
    MenuShortcut shortcut;
    // Used by the availability test alone, while perform does the moving. The two must name the
    // same move, or the menu would enable a command by the rule of another.
    ArrangeMove move;
    SelectionEditActions::Result (SelectionEditActions::*perform)();

    // Answers only whether the order would change. It does not look for text edits or gestures;
    // makeArrangeCommands asks isSelectionEditable before it.
    bool isAvailable(const EditorCommandContext& context) const {
        return ArrangeAvailability::changesOrder(move, context.store.snapshot(),
                                                 context.session.selectedIDs());
    }
};

// The z-order table, from the furthest move forward to the furthest move back. The bracket gives
// the direction and shift turns a single step into a move to the end: command with ']' brings
// forward, and adding shift brings to front. Row order is also the order of the arrange menu
// group.
std::array<ArrangePresentation, 4> arrangeRows() {
    return {{
        {EditorCommandID::bringToFront(), "Bring to Front", "square.3.layers.3d.top.filled",
         MenuShortcut{']', Shortcut::command | Shortcut::shift}, ArrangeMove::bringToFront,
         &SelectionEditActions::bringToFront},
        {EditorCommandID::bringForward(), "Bring Forward", "square.2.layers.3d.top.filled",
         MenuShortcut{']', Shortcut::command}, ArrangeMove::bringForward,
         &SelectionEditActions::bringForward},
        {EditorCommandID::sendBackward(), "Send Backward", "square.2.layers.3d.bottom.filled",
         MenuShortcut{'[', Shortcut::command}, ArrangeMove::sendBackward,
         &SelectionEditActions::sendBackward},
        {EditorCommandID::sendToBack(), "Send to Back", "square.3.layers.3d.bottom.filled",
         MenuShortcut{'[', Shortcut::command | Shortcut::shift}, ArrangeMove::sendToBack,
         &SelectionEditActions::sendToBack},
    }};
}

// A selection command whose perform is one selection edit action.
EditorCommand selectionCommand(EditorCommandID id, std::string title, std::string symbolName,
                               std::optional<MenuShortcut> menuShortcut, EditorCommand::Predicate isEnabled,
                               SelectionEditActions::Result (SelectionEditActions::*action)()) {
    return EditorCommand{
        .id = std::move(id),
        .title = std::move(title),
        .alternateTitle = std::nullopt,
        .symbolName = std::move(symbolName),
        .shortcuts = {},
        .menuShortcut = menuShortcut,
        .isEnabled = std::move(isEnabled),
        .isOn = std::nullopt,
        .perform =
            [action](const EditorCommandContext& context) {
                // Delete, duplicate, arrange and group all pass through here. The actions object
                // is made anew from the context for each run, so it works on the current
                // selection, and its result is dropped unless it is an error.
                return discardingResult([&] {
                    SelectionEditActions actions = context.selectionEditActions();
                    return (actions.*action)();
                });
            },
    };
}

// Symbol for a nudge direction; both the plain and the accelerated command of a direction use it.
const char* nudgeSymbol(NudgeDirection direction) {
    switch (direction) {
    case NudgeDirection::left:
        return "arrow.left";
    case NudgeDirection::right:
        return "arrow.right";
    case NudgeDirection::up:
        return "arrow.up";
    case NudgeDirection::down:
        return "arrow.down";
    }
    return "";
}
} // namespace

// Gives the lattice spacing in scene units. Because the spacing is kept to 16 to 32 view points,
// it depends on the zoom: an interval of 10 at zoom 2 appears 20 points apart.
std::optional<double> latticeGridInterval(std::optional<double> gridSize, double zoom) {
    // A zoom that Scalar refuses ends the attempt, since the spacing cannot be worked out without
    // it.
    const std::optional<Scalar> zoomScalar = Scalar::make(zoom);
    if (!zoomScalar)
        return std::nullopt;
    // A grid size that Scalar refuses becomes an empty optional, so it is handled exactly like a
    // document without a grid size and does not fail by itself.
    const std::optional<GridLattice> lattice =
        GridLattice::make(gridSize ? Scalar::make(*gridSize) : std::nullopt, *zoomScalar);
    if (!lattice)
        return std::nullopt;
    return lattice->sceneInterval().value();
}

// An empty source is accepted: the fallback to latticeGridInterval is chosen in nudgeStep each
// time a nudge runs, not here.
EditorCommandRegistry::EditorCommandRegistry(GridIntervalSource gridInterval)
    : commands_(makeDefaultCommands(gridInterval)) {}

std::vector<EditorCommand>
EditorCommandRegistry::makeDefaultCommands(const GridIntervalSource& gridInterval) {
    // The order of these three steps is the order of the list, and lookups return the first match,
    // so an earlier command would win over a later one with the same identifier or key.
    std::vector<EditorCommand> commands = makeToolCommands();
    for (EditorCommand& command : makeSessionViewAndFileCommands())
        commands.push_back(std::move(command));
    for (EditorCommand& command : makeSelectionCommands(gridInterval))
        commands.push_back(std::move(command));
    return commands;
}

std::vector<EditorCommand>
EditorCommandRegistry::makeSelectionCommands(const GridIntervalSource& gridInterval) {
    std::vector<EditorCommand> commands;
    // Four directions, each plain and accelerated, give eight commands. With delete, duplicate,
    // four arrange and two grouping commands that makes the sixteen selection commands.
    for (const NudgeDirection direction : NudgeDirections::allCases) {
        for (const bool accelerated : {false, true}) {
            std::string title = "Move " + std::string(NudgeDirections::title(direction));
            if (accelerated)
                title += " (Fine)";
            commands.push_back(EditorCommand{
                .id = EditorCommandID::nudge(direction, accelerated),
                .title = std::move(title),
                .alternateTitle = std::nullopt,
                .symbolName = nudgeSymbol(direction),
                .shortcuts = {},
                .menuShortcut = std::nullopt,
                .isEnabled = isSelectionEditable,
                .isOn = std::nullopt,
                .perform =
                    [direction, accelerated, gridInterval](const EditorCommandContext& context) {
                        // The closure holds its own copy of the source, since the reference passed
                        // to the builder may be gone when the command runs.
                        return performNudge(direction, accelerated, context, gridInterval);
                    },
            });
        }
    }
    commands.push_back(selectionCommand(EditorCommandID::deleteSelection(), "Delete", "trash", std::nullopt,
                                        isSelectionEditable, &SelectionEditActions::deleteSelection));
    commands.push_back(selectionCommand(EditorCommandID::duplicate(), "Duplicate", "plus.square.on.square",
                                        MenuShortcut{'d', Shortcut::command}, isSelectionEditable,
                                        &SelectionEditActions::duplicate));
    for (EditorCommand& command : makeArrangeCommands())
        commands.push_back(std::move(command));
    commands.push_back(selectionCommand(
        EditorCommandID::group(), "Group", "square.on.square.squareshape.controlhandles",
        MenuShortcut{'g', Shortcut::command},
        [](const EditorCommandContext& context) {
            // Idle is checked first, so canGroup is not asked in the middle of a text edit or
            // gesture. Ungroup follows the same pattern.
            return context.isIdle() && context.selectionEditActions().canGroup();
        },
        &SelectionEditActions::group));
    commands.push_back(selectionCommand(
        EditorCommandID::ungroup(), "Ungroup", "square.on.square.dashed",
        MenuShortcut{'g', Shortcut::command | Shortcut::shift},
        [](const EditorCommandContext& context) {
            return context.isIdle() && context.selectionEditActions().canUngroup();
        },
        &SelectionEditActions::ungroup));
    return commands;
}

std::vector<EditorCommand> EditorCommandRegistry::makeArrangeCommands() {
    std::vector<EditorCommand> commands;
    // The array returned by arrangeRows lives only for this loop, which is why the enabled closure
    // captures the row by value.
    for (const ArrangePresentation& row : arrangeRows()) {
        commands.push_back(selectionCommand(
            row.id, row.title, row.symbolName, row.shortcut,
            [row](const EditorCommandContext& context) {
                // The general rule comes first, so the order comparison is skipped when nothing
                // editable is selected. An element already in front leaves Bring to Front
                // disabled, because the move would change nothing.
                return isSelectionEditable(context) && row.isAvailable(context);
            },
            row.perform));
    }
    return commands;
}

std::expected<double, NudgeStepError>
EditorCommandRegistry::nudgeStep(const EditorCommandContext& context, bool accelerated,
                                 const GridIntervalSource& gridInterval) {
    // Snapping reverses what accelerated means. With it off, plain moves 1 and accelerated 10;
    // with it on and a lattice interval of 20, plain moves 20 and accelerated 1.
    if (!context.session.isGridSnappingEnabled())
        return accelerated ? SelectionEditMetrics::acceleratedNudgeStep : SelectionEditMetrics::nudgeStep;
    const std::optional<Scalar>& gridSize = context.store.snapshot().settings.gridSize;
    // Both branches yield a temporary, either a copy of the given source or one around
    // latticeGridInterval. Binding it to a const reference keeps it alive until the function
    // returns.
    const GridIntervalSource& source = gridInterval ? gridInterval : GridIntervalSource(latticeGridInterval);
    const std::optional<double> interval =
        source(gridSize ? std::optional<double>(gridSize->value()) : std::nullopt,
               context.viewportState.viewport().zoom().value());
    // Checked before the accelerated case is chosen, so with snapping on an accelerated nudge also
    // fails without a lattice, although its step does not use the interval.
    if (!interval)
        return std::unexpected(NudgeStepError::unavailableLattice);
    return accelerated ? SelectionEditMetrics::nudgeStep : *interval;
}

std::expected<void, EditorCommandError>
EditorCommandRegistry::performNudge(NudgeDirection direction, bool accelerated,
                                    const EditorCommandContext& context,
                                    const GridIntervalSource& gridInterval) {
    // Runs a nudge in three stages: step length, offset vector, edit. A failure in the first two
    // returns before the store is touched.
    const double step = VANTIRO_TRY(nudgeStep(context, accelerated, gridInterval));
    const std::optional<Vector> offset = NudgeDirections::offset(direction, step);
    // No offset means the direction and step gave no valid vector, which is reported as an invalid
    // translation.
    if (!offset)
        return std::unexpected(SelectionEditErrorKind::invalidTranslation());
    VANTIRO_TRY(context.selectionEditActions().nudge(*offset));
    return {};
}

// A linear scan comparing the exact, case-sensitive identifier. The pointer refers to an element
// of commands_, which no method here changes after construction.
const EditorCommand* EditorCommandRegistry::command(const EditorCommandID& id) const {
    for (const EditorCommand& command : commands_)
        if (command.id == id)
            return &command;
    return nullptr;
}

const EditorCommand* EditorCommandRegistry::commandForShortcutKey(std::string_view characters,
                                                                  EditorFocus focus) const {
    // Without the canvas focus, letters belong to whatever has the keyboard, such as a text field,
    // and must not switch tools.
    if (focus != EditorFocus::canvas)
        return nullptr;
    // Wrapping the typed text lower-cases it, so "V" finds the command with key "v". The whole
    // string is compared, so "vr" matches none of the default keys. Whether the command is enabled
    // is left to the caller.
    const ToolShortcut typed(characters);
    for (const EditorCommand& command : commands_)
        for (const ToolShortcut& shortcut : command.shortcuts)
            if (shortcut == typed)
                return &command;
    return nullptr;
}

// The result follows the order of the identifiers asked for, not that of commands_. It may be
// shorter than the request and never holds a null pointer, so callers must not match results to
// identifiers by position.
std::vector<const EditorCommand*>
EditorCommandRegistry::lookUp(const std::vector<EditorCommandID>& ids) const {
    std::vector<const EditorCommand*> found;
    for (const EditorCommandID& id : ids)
        if (const EditorCommand* command = this->command(id))
            found.push_back(command);
    return found;
}

std::vector<const EditorCommand*> EditorCommandRegistry::toolCommands() const {
    std::vector<EditorCommandID> ids;
    for (const ToolID tool : ToolIDs::allCases)
        ids.push_back(EditorCommandID::tool(tool));
    return lookUp(ids);
}

std::vector<const EditorCommand*> EditorCommandRegistry::editCommands() const {
    return lookUp(
        {EditorCommandID::deleteSelection(), EditorCommandID::duplicate(), EditorCommandID::deselectAll()});
}

std::vector<const EditorCommand*> EditorCommandRegistry::arrangeCommands() const {
    std::vector<EditorCommandID> ids;
    for (const ArrangePresentation& row : arrangeRows())
        ids.push_back(row.id);
    return lookUp(ids);
}

std::vector<const EditorCommand*> EditorCommandRegistry::groupingCommands() const {
    return lookUp({EditorCommandID::group(), EditorCommandID::ungroup()});
}

std::vector<const EditorCommand*> EditorCommandRegistry::zoomCommands() const {
    return lookUp({EditorCommandID::zoomIn(), EditorCommandID::zoomOut(), EditorCommandID::actualSize()});
}

// This and the three lookups below return null when the registry was built from a custom list
// without that command, so callers must check.
const EditorCommand* EditorCommandRegistry::gridVisibilityCommand() const {
    return command(EditorCommandID::toggleGridVisibility());
}

const EditorCommand* EditorCommandRegistry::gridSnappingCommand() const {
    return command(EditorCommandID::toggleGridSnapping());
}

const EditorCommand* EditorCommandRegistry::inspectorVisibilityCommand() const {
    return command(EditorCommandID::toggleInspector());
}

const EditorCommand* EditorCommandRegistry::exportCommand() const {
    return command(EditorCommandID::exportDrawing());
}

} // namespace vantiro
