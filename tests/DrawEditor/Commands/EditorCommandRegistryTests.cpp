/*
 * Checks the editor's commands from their static presentation through to their effect on a live
 * editor. A registry is built from a grid interval source or a command list, a command is looked
 * up by id or key, and it is then asked whether it is enabled or run against a context made from
 * an EditorWindow. The results are read back from that window's session, store and undo history.
 * Windows carry the state, so a check that needs a clean history builds its own window, while one
 * registry can serve many windows.
 */
#include "DrawEditor/Commands/EditorCommandRegistry.hpp"
#include "DrawEditor/Commands/EditorCommandTelemetry.hpp"
#include "DrawModel/Element/Edits/CommonEdits.hpp"
#include "Platform/Log/LogSink.hpp"
#include "Platform/Log/TestSink.hpp"
#include "tests/DrawEditor/Commands/CommandTestSupport.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using namespace vantiro;
using namespace EditorTest;

namespace {
// Elements are listed from back to front, so "a" is lowest and "gone" is on top. Only "a" and "b"
// can be edited, which the order and selection rules below depend on.
std::vector<Element> registryScene() {
    return {rectangle("a", 0, 0, 10, 10), rectangle("b", 20, 0, 10, 10),
            rectangle("locked", 40, 0, 10, 10, lockedShape()),
            rectangle("gone", 60, 0, 10, 10, deletedShape())};
}

bool registryEnabled(const EditorCommandRegistry& registry, EditorWindow& window, const std::string& id) {
    const EditorCommand* command = registry.command(EditorCommandID{id});
    // A missing command throws instead of returning false, since a mistyped id would otherwise
    // satisfy every EXPECT_FALSE that uses this helper.
    if (command == nullptr)
        throw std::logic_error("no command " + id);
    return command->isEnabled(window.context());
}

// Copies the ids out of the commands, so the result stays valid after the registry that owns them
// is gone.
std::vector<std::string> registryIDs(const std::vector<const EditorCommand*>& commands) {
    std::vector<std::string> ids;
    for (const EditorCommand* command : commands)
        ids.push_back(command->id.rawValue);
    return ids;
}
} // namespace

TEST(EditorCommandRegistry, ListsTheThirtySixCommandsInOrderWithTheirPresentation) {
    const EditorCommandRegistry registry(fixedGridInterval());
    const std::vector<std::string> expected{"tool.select",
                                            "tool.hand",
                                            "tool.rectangle",
                                            "tool.diamond",
                                            "tool.ellipse",
                                            "tool.arrow",
                                            "tool.line",
                                            "tool.pencil",
                                            "tool.triangle",
                                            "tool.text",
                                            "tool.lock.toggle",
                                            "selection.selectAll",
                                            "selection.deselectAll",
                                            "view.grid.toggleVisibility",
                                            "view.grid.toggleSnapping",
                                            "view.inspector.toggleVisibility",
                                            "view.zoom.in",
                                            "view.zoom.out",
                                            "view.zoom.actualSize",
                                            "file.export",
                                            "selection.nudge.left",
                                            "selection.nudge.accelerated.left",
                                            "selection.nudge.right",
                                            "selection.nudge.accelerated.right",
                                            "selection.nudge.up",
                                            "selection.nudge.accelerated.up",
                                            "selection.nudge.down",
                                            "selection.nudge.accelerated.down",
                                            "selection.delete",
                                            "selection.duplicate",
                                            "selection.order.bringToFront",
                                            "selection.order.bringForward",
                                            "selection.order.sendBackward",
                                            "selection.order.sendToBack",
                                            "selection.group",
                                            "selection.ungroup"};
    std::vector<std::string> ids;
    for (const EditorCommand& command : registry.commands())
        ids.push_back(command.id.rawValue);
    // Comparing the whole vectors pins the order as well as the set: adding, removing or moving a
    // default command means changing this list too.
    EXPECT_EQ(ids, expected);

    struct Case {
        const char* id;
        const char* title;
        const char* titleWithShortcut;
        const char* symbol;
        std::optional<MenuShortcut> menu;
    };
    using M = MenuShortcut::Modifier;
    // Only a tool key is added to the title in parentheses. Deselect All has a menu shortcut, yet
    // its two titles are the same, while Select becomes "Select (V)" and has no menu shortcut.
    const Case cases[] = {
        {"tool.select", "Select", "Select (V)", "cursorarrow", std::nullopt},
        {"tool.rectangle", "Rectangle", "Rectangle (R)", "rectangle", std::nullopt},
        {"tool.ellipse", "Ellipse", "Ellipse (O)", "circle", std::nullopt},
        {"selection.deselectAll", "Deselect All", "Deselect All", "cursorarrow.slash",
         MenuShortcut{'a', M::command | M::shift}},
        {"view.inspector.toggleVisibility", "Show Inspector", "Show Inspector", "sidebar.right",
         MenuShortcut{'i', M::command | M::option}},
        {"view.zoom.in", "Zoom In", "Zoom In", "plus.magnifyingglass", MenuShortcut{'+', M::command}},
        {"file.export", "Export\u2026", "Export\u2026", "square.and.arrow.up", std::nullopt},
        {"selection.nudge.accelerated.up", "Move Up (Fine)", "Move Up (Fine)", "arrow.up", std::nullopt},
        {"selection.duplicate", "Duplicate", "Duplicate", "plus.square.on.square",
         MenuShortcut{'d', M::command}},
        {"selection.order.bringToFront", "Bring to Front", "Bring to Front", "square.3.layers.3d.top.filled",
         MenuShortcut{']', M::command | M::shift}},
        {"selection.order.sendBackward", "Send Backward", "Send Backward", "square.2.layers.3d.bottom.filled",
         MenuShortcut{'[', M::command}},
        {"selection.ungroup", "Ungroup", "Ungroup", "square.on.square.dashed",
         MenuShortcut{'g', M::command | M::shift}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const EditorCommand* command = registry.command(EditorCommandID{c.id});
        ASSERT_NE(command, nullptr);
        EXPECT_EQ(command->title, c.title);
        EXPECT_EQ(command->titleWithShortcut(), c.titleWithShortcut);
        EXPECT_EQ(command->symbolName, c.symbol);
        EXPECT_EQ(command->menuShortcut, c.menu);
    }
    // The regular title of this command is "Show Inspector", as in the table above; the alternate
    // one names the opposite action.
    EXPECT_EQ(registry.inspectorVisibilityCommand()->alternateTitle, "Hide Inspector");
    // Command ids are matched with case, so the capital D finds nothing. Tool shortcuts on the
    // next line ignore case.
    EXPECT_EQ(registry.command(EditorCommandID{"selection.Delete"}), nullptr);
    EXPECT_EQ(ToolShortcut("V"), ToolShortcut("v"));

    // Eleven ids start with "tool.", but tool.lock.toggle does not choose a tool and is not
    // counted here.
    EXPECT_EQ(registryIDs(registry.toolCommands()).size(), 10u);
    // This group has its own order: deselectAll comes last here, although it stands before delete
    // and duplicate in the full list.
    EXPECT_EQ(registryIDs(registry.editCommands()),
              (std::vector<std::string>{"selection.delete", "selection.duplicate", "selection.deselectAll"}));
    EXPECT_EQ(registryIDs(registry.arrangeCommands()),
              (std::vector<std::string>{"selection.order.bringToFront", "selection.order.bringForward",
                                        "selection.order.sendBackward", "selection.order.sendToBack"}));
    EXPECT_EQ(registryIDs(registry.groupingCommands()),
              (std::vector<std::string>{"selection.group", "selection.ungroup"}));
    EXPECT_EQ(registry.exportCommand()->id.rawValue, "file.export");

    std::vector<EditorCommand> withoutZoomOut =
        EditorCommandRegistry::makeDefaultCommands(fixedGridInterval());
    // The id is removed from the list before the registry is built, to show that a group leaves
    // out a command it cannot find and keeps the others in order, with no null entry between them.
    std::erase_if(withoutZoomOut,
                  [](const EditorCommand& command) { return command.id == EditorCommandID::zoomOut(); });
    // The registry is a temporary that lives until the end of this statement, so the pointers from
    // zoomCommands must be turned into ids within it.
    EXPECT_EQ(registryIDs(EditorCommandRegistry(std::move(withoutZoomOut)).zoomCommands()),
              (std::vector<std::string>{"view.zoom.in", "view.zoom.actualSize"}));
}

TEST(EditorCommandRegistry, ToolKeysSelectToolsOnlyWhileTheCanvasHasTheKeyboard) {
    const EditorCommandRegistry registry(fixedGridInterval());
    struct Case {
        const char* key;
        EditorFocus focus;
        const char* expected;
    };
    // Letters match in either case, and a tool can have several keys: "o" and "e" both give the
    // ellipse, and "2" gives the rectangle. "x" belongs to no tool. The last two rows use keys
    // that do work on the canvas, so their null result comes from the focus alone.
    const Case cases[] = {
        {"o", EditorFocus::canvas, "tool.ellipse"}, {"O", EditorFocus::canvas, "tool.ellipse"},
        {"e", EditorFocus::canvas, "tool.ellipse"}, {"2", EditorFocus::canvas, "tool.rectangle"},
        {"V", EditorFocus::canvas, "tool.select"},  {"x", EditorFocus::canvas, nullptr},
        {"o", EditorFocus::textOrControl, nullptr}, {"r", EditorFocus::inactive, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        const EditorCommand* command = registry.commandForShortcutKey(c.key, c.focus);
        if (c.expected == nullptr) {
            EXPECT_EQ(command, nullptr);
        } else {
            ASSERT_NE(command, nullptr);
            EXPECT_EQ(command->id.rawValue, c.expected);
        }
    }
    EditorWindow window(registryScene());
    // The lookup only finds the command; the tool changes when it is run. The outcome carries the
    // id built from the tool, which must equal the id the registry holds.
    EXPECT_EQ(registry.commandForShortcutKey("O", EditorFocus::canvas)->run(window.context()),
              CommandOutcome::performed(EditorCommandID::tool(ToolID::ellipse)));
    EXPECT_EQ(window.session->activeTool(), ToolID::ellipse);
}

TEST(EditorCommandRegistry, EnabledRulesDuringATextEditAndDuringAGesture) {
    const EditorCommandRegistry registry(fixedGridInterval());
    EditorWindow window(registryScene());
    // With "a" and "b" selected, commands such as group and bringToFront would be on, so finding
    // them off below is due to the text edit and not to an empty selection.
    window.session->select(ids({"a", "b"}));
    const std::vector<std::string> alwaysOn{"view.grid.toggleVisibility",
                                            "view.grid.toggleSnapping",
                                            "view.inspector.toggleVisibility",
                                            "view.zoom.in",
                                            "view.zoom.out",
                                            "view.zoom.actualSize"};
    ASSERT_TRUE(window.session->beginTextEditing(std::make_shared<FixedTextEdit>(id("a"))));
    for (const EditorCommand& command : registry.commands()) {
        const bool stays = std::find(alwaysOn.begin(), alwaysOn.end(), command.id.rawValue) != alwaysOn.end();
        // Equality checks both directions: the six view commands must stay on, and every other
        // command, the tools included, must be off while the text edit is open.
        EXPECT_EQ(command.isEnabled(window.context()), stays) << command.id.rawValue;
    }
    window.session->endTextEditing();

    // The text edit has ended by now, so the gesture is the only thing that can turn commands off.
    // Export is already off once the gesture begins, before any element has moved.
    ASSERT_TRUE(window.store->beginGesture(GestureID{1}, "Move", {GestureTarget::existing(id("a"))}));
    EXPECT_FALSE(registryEnabled(registry, window, "file.export"));
    // The moved copy is made from the committed element with the store's own providers and is
    // handed over as a gesture update. The gesture is left open, so the checks below run in the
    // middle of it.
    const Element moved =
        *ElementEdits::translated(window.element("a"), *Vector::make(5, 5), window.store->providers());
    ASSERT_TRUE(window.store->updateGesture(GestureID{1}, {ElementState{moved, 0}}));
    for (const char* id : {"selection.nudge.left", "selection.delete", "selection.duplicate",
                           "selection.order.sendToBack", "selection.group", "file.export"})
        EXPECT_FALSE(registryEnabled(registry, window, id)) << id;
    // Unlike a text edit, a gesture leaves the tool commands on.
    EXPECT_TRUE(registryEnabled(registry, window, "tool.rectangle"));
}

TEST(EditorCommandRegistry, EnabledRulesFollowTheSelectionTheDrawingAndTheViewport) {
    const EditorCommandRegistry registry(fixedGridInterval());
    EditorWindow window(registryScene());
    // Nothing is selected yet, so there is nothing to deselect, while the scene has elements to
    // select.
    EXPECT_FALSE(registryEnabled(registry, window, "selection.deselectAll"));
    EXPECT_TRUE(registryEnabled(registry, window, "selection.selectAll"));

    // Neither of these elements can be edited, so commands that would change them are off even
    // though the selection is not empty. Deselecting changes no element and stays on.
    window.session->select(ids({"locked", "gone"}));
    for (const char* id : {"selection.nudge.right", "selection.delete", "selection.duplicate",
                           "selection.order.bringForward", "selection.order.sendToBack"})
        EXPECT_FALSE(registryEnabled(registry, window, id)) << id;
    EXPECT_TRUE(registryEnabled(registry, window, "selection.deselectAll"));

    // "b" is the topmost editable element but the locked and the deleted ones lie above it.
    window.session->select(ids({"a", "b"}));
    EXPECT_TRUE(registryEnabled(registry, window, "selection.order.bringToFront"));
    // "a" and "b" already hold the two lowest places, so moving them back would leave the order as
    // it is.
    EXPECT_FALSE(registryEnabled(registry, window, "selection.order.sendToBack"));
    EXPECT_FALSE(registryEnabled(registry, window, "selection.order.sendBackward"));
    // Two editable elements are enough to group, but nothing has grouped these two, so there is
    // nothing to ungroup.
    EXPECT_TRUE(registryEnabled(registry, window, "selection.group"));
    EXPECT_FALSE(registryEnabled(registry, window, "selection.ungroup"));

    // At zoom 30 there is no room left to zoom in, while zooming out still works.
    window.viewportState->setViewport(viewport(0, 0, 30));
    EXPECT_FALSE(registryEnabled(registry, window, "view.zoom.in"));
    EXPECT_TRUE(registryEnabled(registry, window, "view.zoom.out"));
    // The second false leaves the canvas without metrics. Zooming in is then off although zoom 2
    // is far from the limit.
    EditorWindow unmeasured(registryScene(), false, false);
    EXPECT_FALSE(registryEnabled(registry, unmeasured, "view.zoom.in"));

    EXPECT_TRUE(window.context().hasVisibleElements());
    EXPECT_TRUE(registryEnabled(registry, window, "file.export"));
    // A deleted element stays in the store but does not count as visible, so this drawing is
    // treated like the empty one below and has nothing to export.
    EditorWindow allDeleted({rectangle("gone", 0, 0, 5, 5, deletedShape())});
    EXPECT_FALSE(allDeleted.context().hasVisibleElements());
    EXPECT_FALSE(registryEnabled(registry, allDeleted, "file.export"));
    EXPECT_FALSE(EditorWindow({}).context().hasVisibleElements());
    // The drawing in this window still has visible elements, so export is now off only because the
    // export actions report that they are unavailable.
    window.exportActions.available = false;
    EXPECT_FALSE(registryEnabled(registry, window, "file.export"));
}

TEST(EditorCommandRegistry, NudgeStepsFollowGridSnapping) {
    struct Case {
        const char* label;
        bool snapping;
        const char* id;
        double dx;
        double dy;
    };
    // Snapping swaps the sizes of the two steps. Without it a plain nudge moves 1 and an
    // accelerated one 10; with it the plain nudge moves one lattice interval and the accelerated
    // one 1. The y axis points down, so "down" adds to y.
    const Case cases[] = {
        {"plain, snapping off", false, "selection.nudge.left", -1, 0},
        {"accelerated, snapping off", false, "selection.nudge.accelerated.left", -10, 0},
        // The window is at zoom 2: the grid of 20 lies 40 view points apart, so the lattice halves it.
        {"plain, snapping on: the lattice's interval", true, "selection.nudge.left", -10, 0},
        {"accelerated, snapping on: one unit", true, "selection.nudge.accelerated.left", -1, 0},
        {"down with snapping on", true, "selection.nudge.down", 0, 10},
    };
    // No interval source given: the editor's own, from the grid lattice and the viewport's zoom.
    const EditorCommandRegistry registry;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Each case gets a new window, so the undo count of 1 below belongs to this nudge alone
        // and the frame starts at 100, 100.
        EditorWindow window({rectangle("a", 100, 100, 10, 10)}, c.snapping);
        window.session->select(ids({"a"}));
        const auto outcome = registry.command(EditorCommandID{c.id})->run(window.context());
        ASSERT_TRUE(outcome);
        // A disabled command also returns a value, not an error, so the check above is not enough
        // to show that the nudge was performed.
        EXPECT_EQ(*outcome, CommandOutcome::performed(EditorCommandID{c.id}));
        const Rect& frame = window.element("a").common().geometry.frame;
        EXPECT_EQ(frame.origin().x.value(), 100 + c.dx);
        EXPECT_EQ(frame.origin().y.value(), 100 + c.dy);
        EXPECT_EQ(window.undoLabel(), "Nudge");
        EXPECT_EQ(window.store->historyState().undoCount, 1);
    }

    struct Zoomed {
        double zoom;
        double step;
    };
    // The step adapts so that it stays a similar size on screen. Step times zoom gives 20 view
    // points at zoom 1 (20 x 1), 20 at 0.5 (40 x 0.5), 30 at 3 (10 x 3) and 20 at 0.25 (80 x
    // 0.25).
    for (const Zoomed& z : {Zoomed{1.0, 20}, Zoomed{0.5, 40}, Zoomed{3.0, 10}, Zoomed{0.25, 80}}) {
        SCOPED_TRACE(z.zoom);
        EditorWindow window({rectangle("a", 100, 100, 10, 10)}, true);
        window.viewportState->setViewport(viewport(0, 0, z.zoom));
        window.session->select(ids({"a"}));
        ASSERT_TRUE(
            registry.command(EditorCommandID::nudge(NudgeDirection::right, false))->run(window.context()));
        EXPECT_EQ(window.element("a").common().geometry.frame.origin().x.value(), 100 + z.step);
    }

    EditorWindow window({rectangle("a", 100, 100, 10, 10)}, true);
    window.session->select(ids({"a"}));
    // This source gives no interval whatever the grid size is. The nudge is still enabled, so it
    // fails while running and returns an error instead of an unavailable outcome.
    const EditorCommandRegistry noLattice(fixedGridInterval(std::nullopt));
    const auto failed =
        noLattice.command(EditorCommandID::nudge(NudgeDirection::up, false))->run(window.context());
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.error(), EditorCommandError(NudgeStepError::unavailableLattice));
    // A failed nudge must leave no undo entry behind.
    EXPECT_EQ(window.store->historyState().undoCount, 0);
}

TEST(EditorCommand, RunPerformsOnlyWhenEnabledAndAFailureIsLoggedOnce) {
    int performed = 0;
    bool enabled = false;
    // The lambdas capture the two locals by reference, so the test can switch the same command on
    // later and count its calls. The counter goes up before the error is returned, so it counts
    // attempts, not successes. Designated initializers must keep the order in which the members
    // are declared.
    const EditorCommand command{
        .id = EditorCommandID::deleteSelection(),
        .title = "Delete",
        .alternateTitle = std::nullopt,
        .symbolName = "trash",
        .shortcuts = {},
        .menuShortcut = std::nullopt,
        .isEnabled = [&](const EditorCommandContext&) { return enabled; },
        .isOn = std::nullopt,
        .perform = [&](const EditorCommandContext&) -> std::expected<void, EditorCommandError> {
            ++performed;
            return std::unexpected(SelectionEditErrorKind::staleTarget(id("a")));
        },
    };
    EditorWindow window(registryScene());
    // While disabled, run reports the command as unavailable and never calls perform, so the
    // counter stays at 0.
    EXPECT_EQ(command.run(window.context()), CommandOutcome::unavailable(EditorCommandID::deleteSelection()));
    EXPECT_EQ(performed, 0);

    enabled = true;
    const auto sink = std::make_shared<Log::TestSink>();
    // The sink is installed before the failing run and stays in place for the rest of the test, so
    // whatever is logged from here on is captured.
    const Log::ScopedSink guard(sink);
    const auto outcome = command.run(window.context());
    ASSERT_FALSE(outcome);
    EXPECT_EQ(outcome.error(), EditorCommandError(SelectionEditErrorKind::staleTarget(id("a"))));
    EXPECT_EQ(performed, 1);
    EditorCommandTelemetry::recordFailure(command.id);
    const std::vector<Log::Record> records = sink->records("com.vantiro.mac.editor", "commands");
    // The single record covers both the failing run and the recordFailure call, so a second log
    // line from either would break this.
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].level, Log::Level::error);
    EXPECT_EQ(records[0].message, "command failed id=selection.delete");
    // The expected text comes from the same function the telemetry offers, while the literal above
    // pins its wording.
    EXPECT_EQ(EditorCommandTelemetry::failureMessage(command.id), records[0].message);
}
