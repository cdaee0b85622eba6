// What the application does when launching has finished: a launch with files opens them (and makes no
// untitled window); a plain launch closes any open-file dialog and then makes one untitled window when no
// document is open; a later plain launch is the re-open request. Main thread only.
#pragma once

#include "Vantiro/App/LaunchArguments.hpp"
#include "Vantiro/DocumentManager/DocumentManager.hpp"

namespace vantiro::VantiroApplicationDelegate {

// A launch without files to open.
bool isDefaultLaunch(const LaunchArguments& launch);
// Every open QFileDialog, collected first and then closed in that order.
void closeOpenPanels();
void applicationDidFinishLaunching(const LaunchArguments& launch, DocumentManager& documents);
// A plain launch while the program runs: true when a window is visible or a document is open, and the
// ordinary handling (bringing the front window forward) follows; otherwise one untitled window is made and
// the answer is false.
bool applicationShouldHandleReopen(DocumentManager& documents, bool hasVisibleWindows);

} // namespace vantiro::VantiroApplicationDelegate
