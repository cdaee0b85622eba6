/*
 * Looks up menu items by title through nested submenus.
 */
#include "Vantiro/Menus/MenuModel.hpp"

namespace vantiro {

namespace {

// Depth first, so a match inside an earlier submenu wins over a later top-level one. The pointer
// points into items and lasts only while that vector is unchanged.
const MenuItem* find(const std::vector<MenuItem>& items, const std::string& title) {
    for (const MenuItem& item : items) {
        if (item.kind != MenuItem::Kind::separator && item.title == title)
            return &item;
        if (const MenuItem* inner = find(item.items, title))
            return inner;
    }
    return nullptr;
}

} // namespace

const MenuItem* Menu::item(const std::string& title) const {
    return find(items, title);
}

} // namespace vantiro
