// The tool bar's symbols, drawn here with QPainter in the palette's text colour so that they follow the
// desktop's light or dark theme: one per tool command's symbol name, and the closed and open lock.
#pragma once

#include <QIcon>

#include <string_view>

namespace vantiro::ToolBarIcons {

inline constexpr std::string_view lockClosed = "lock.fill";
inline constexpr std::string_view lockOpen = "lock.open";

// A blank icon for a name without a drawing.
QIcon icon(std::string_view symbolName);

} // namespace vantiro::ToolBarIcons
