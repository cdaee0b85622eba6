// Who has the keyboard in a document window: the canvas, the text overlay or another control, or nobody
// (the window is inactive). The canvas's keyboard commands run only while the canvas has it.
#pragma once

namespace vantiro {

enum class EditorFocus { canvas, textOrControl, inactive };

} // namespace vantiro
