// The menu bar as data: menus of buttons, toggles, separators and submenus with their titles, key
// equivalents and enabled and checked states, each item naming what choosing it does (an editor command
// by identifier, or one of the application's own actions). Built afresh whenever a menu is about to show;
// the Qt menus are made from it and nothing else.
#pragma once

#include "DrawEditor/Commands/EditorCommandID.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace vantiro {

enum class ApplicationAction : std::uint8_t {
    newDocument,
    open,
    save,
    saveAs,
    close,
    quit,
    undo,
    redo,
    cut,
    copy,
    paste,
    selectAll,
};

struct MenuAction {
    std::variant<EditorCommandID, ApplicationAction> target;

    const EditorCommandID* commandID() const { return std::get_if<EditorCommandID>(&target); }
    const ApplicationAction* applicationAction() const { return std::get_if<ApplicationAction>(&target); }

    bool operator==(const MenuAction&) const = default;
};

struct MenuItem {
    enum class Kind : std::uint8_t { button, toggle, separator, submenu };

    Kind kind = Kind::button;
    std::string title;
    // Absent for separators and submenus.
    std::optional<MenuAction> action;
    std::optional<MenuShortcut> shortcut;
    bool isEnabled = false;
    // Toggles only.
    bool isChecked = false;
    // Submenus only.
    std::vector<MenuItem> items;

    static MenuItem separator() { return MenuItem{Kind::separator, {}, {}, {}, false, false, {}}; }

    bool operator==(const MenuItem&) const = default;
};

struct Menu {
    std::string title;
    std::vector<MenuItem> items;

    // The first item, at any depth, with this title; null when none.
    const MenuItem* item(const std::string& title) const;

    bool operator==(const Menu&) const = default;
};

} // namespace vantiro
