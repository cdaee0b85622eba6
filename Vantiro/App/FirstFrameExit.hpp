// The start-up measurement's end point: with VANTIRO_EXIT_AFTER_FIRST_FRAME set, the program ends as soon
// as a window's canvas has painted the frame asked for, so that the time from start to exit is the time to
// that frame: "window" for the first frame of a window (its drawing may still be on its way), any other
// value for the first frame that shows the document's content. Used by the start-up benchmark only.
#pragma once

#include <functional>
#include <optional>

class QWidget;

namespace vantiro::FirstFrameExit {

inline constexpr const char* environmentVariable = "VANTIRO_EXIT_AFTER_FIRST_FRAME";

enum class Frame { window, content };

// None when the variable is unset or empty.
std::optional<Frame> requested();
// Ends the process, without tearing anything down, right after the widget's first paint for which
// `isReady` answers true.
void install(QWidget& canvas, std::function<bool()> isReady);

} // namespace vantiro::FirstFrameExit
