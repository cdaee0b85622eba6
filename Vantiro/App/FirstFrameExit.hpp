// The start-up measurement's end point: with VANTIRO_EXIT_AFTER_FIRST_FRAME set, the program ends as soon
// as a window's canvas has painted its first frame, so that the time from start to exit is the time to the
// first frame. Used by the start-up benchmark only.
#pragma once

class QWidget;

namespace vantiro::FirstFrameExit {

inline constexpr const char* environmentVariable = "VANTIRO_EXIT_AFTER_FIRST_FRAME";

bool isRequested();
// Ends the process, without tearing anything down, right after the widget's first paint.
void install(QWidget& canvas);

} // namespace vantiro::FirstFrameExit
