// What the user asks of the overlay besides typing: finish the edit (Ctrl+Return, Ctrl+Enter) or cancel it
// (Escape; the controller finishes all the same).
#pragma once

#include <cstdint>

namespace vantiro {

enum class TextOverlayCommand : std::uint8_t { finish, cancel };

} // namespace vantiro
