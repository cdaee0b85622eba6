// What the application does when launching has finished: a launch with files opens them (and makes no
// untitled window); a plain launch closes any open-file dialog and then makes one untitled window when no
// document is open. Main thread only.
#pragma once

#include "Vantiro/App/LaunchArguments.hpp"
#include "Vantiro/DocumentManager/DocumentManager.hpp"

namespace vantiro::VantiroApplicationDelegate {

// A launch without files to open.
bool isDefaultLaunch(const LaunchArguments& launch);
// Every open QFileDialog, collected first and then closed in that order.
void closeOpenPanels();
void applicationDidFinishLaunching(const LaunchArguments& launch, DocumentManager& documents);

} // namespace vantiro::VantiroApplicationDelegate
