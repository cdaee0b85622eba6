// How commands are named and reached: the dotted identifier every menu item and key runs a command by, the
// single keys that pick tools while the canvas has the keyboard, and the key equivalents of menu items.
#pragma once

#include "DrawEditor/Session/ToolID.hpp"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace vantiro {

enum class NudgeDirection;

// Equal and hashed as the exact, case-sensitive string: "selection.Delete" is another command.
struct EditorCommandID {
    std::string rawValue;

    // "tool." and the tool's raw value.
    static EditorCommandID tool(ToolID tool);
    // "selection.nudge." or "selection.nudge.accelerated." and the direction's raw value.
    static EditorCommandID nudge(NudgeDirection direction, bool accelerated);

    static EditorCommandID toolLockToggle() { return {"tool.lock.toggle"}; }
    static EditorCommandID selectAll() { return {"selection.selectAll"}; }
    static EditorCommandID deselectAll() { return {"selection.deselectAll"}; }
    static EditorCommandID deleteSelection() { return {"selection.delete"}; }
    static EditorCommandID duplicate() { return {"selection.duplicate"}; }
    static EditorCommandID bringForward() { return {"selection.order.bringForward"}; }
    static EditorCommandID sendBackward() { return {"selection.order.sendBackward"}; }
    static EditorCommandID bringToFront() { return {"selection.order.bringToFront"}; }
    static EditorCommandID sendToBack() { return {"selection.order.sendToBack"}; }
    static EditorCommandID group() { return {"selection.group"}; }
    static EditorCommandID ungroup() { return {"selection.ungroup"}; }
    static EditorCommandID toggleGridVisibility() { return {"view.grid.toggleVisibility"}; }
    static EditorCommandID toggleGridSnapping() { return {"view.grid.toggleSnapping"}; }
    static EditorCommandID toggleInspector() { return {"view.inspector.toggleVisibility"}; }
    static EditorCommandID zoomIn() { return {"view.zoom.in"}; }
    static EditorCommandID zoomOut() { return {"view.zoom.out"}; }
    static EditorCommandID actualSize() { return {"view.zoom.actualSize"}; }
    static EditorCommandID exportDrawing() { return {"file.export"}; }

    bool operator==(const EditorCommandID&) const = default;
};

// A key that, typed without modifiers while the canvas has the keyboard, runs the command. Stored
// lower-cased, so "V" and "v" are the same shortcut.
class ToolShortcut {
public:
    explicit ToolShortcut(std::string_view key);

    const std::string& key() const { return key_; }

    bool operator==(const ToolShortcut&) const = default;

private:
    std::string key_;
};

// A menu item's key equivalent: one character and the modifiers the application turns into the
// platform's command, shift and option keys.
struct MenuShortcut {
    enum Modifier : std::int64_t { command = 1, shift = 2, option = 4 };

    char key = 0;
    std::int64_t modifiers = 0;

    bool operator==(const MenuShortcut&) const = default;
};

// What running a command came to, when it did not fail.
struct CommandOutcome {
    enum class Kind : std::uint8_t { performed, unavailable };

    Kind kind = Kind::performed;
    EditorCommandID id;

    static CommandOutcome performed(EditorCommandID id) { return {Kind::performed, std::move(id)}; }
    static CommandOutcome unavailable(EditorCommandID id) { return {Kind::unavailable, std::move(id)}; }

    bool operator==(const CommandOutcome&) const = default;
};

} // namespace vantiro

template <> struct std::hash<vantiro::EditorCommandID> {
    std::size_t operator()(const vantiro::EditorCommandID& id) const {
        return std::hash<std::string>{}(id.rawValue);
    }
};

template <> struct std::hash<vantiro::ToolShortcut> {
    std::size_t operator()(const vantiro::ToolShortcut& shortcut) const {
        return std::hash<std::string>{}(shortcut.key());
    }
};

template <> struct std::hash<vantiro::MenuShortcut> {
    std::size_t operator()(const vantiro::MenuShortcut& shortcut) const {
        return std::hash<char>{}(shortcut.key) * 31 + std::hash<std::int64_t>{}(shortcut.modifiers);
    }
};
