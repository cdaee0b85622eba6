// Which kind of fallback face stands in when a font cannot be had.
#pragma once

namespace vantiro {

enum class TextFontCategory { sans, monospaced };

} // namespace vantiro
