/*
 * Chooses between opening a launch's files, making one untitled window and leaving things as they
 * are. Apart from the check on the launch arguments, the functions demand the main thread and act
 * through the given DocumentManager or Qt's top-level widgets; nothing is kept between calls.
 */
#include "Vantiro/App/VantiroApplicationDelegate.hpp"

#include "Vantiro/Document/MainThread.hpp"

#include <QApplication>
#include <QFileDialog>
#include <QPointer>

#include <vector>

namespace vantiro::VantiroApplicationDelegate {

bool isDefaultLaunch(const LaunchArguments& launch) {
    return launch.files.empty();
}

void closeOpenPanels() {
    MainThread::require("VantiroApplicationDelegate::closeOpenPanels");
    // Closing a dialog can change the list being walked: collect first, then close.
    std::vector<QPointer<QFileDialog>> panels;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* panel = qobject_cast<QFileDialog*>(widget); panel != nullptr && panel->isVisible())
            panels.emplace_back(panel);
    // A QPointer turns null when its dialog is destroyed, so a panel that goes while an earlier
    // one closes is skipped.
    for (const QPointer<QFileDialog>& panel : panels)
        if (panel)
            panel->close();
}

void applicationDidFinishLaunching(const LaunchArguments& launch, DocumentManager& documents) {
    MainThread::require("VantiroApplicationDelegate::applicationDidFinishLaunching");
    if (!isDefaultLaunch(launch)) {
        documents.launch(launch.files);
        return;
    }
    closeOpenPanels();
    if (documents.documents().empty())
        documents.newDocument();
}

bool applicationShouldHandleReopen(DocumentManager& documents, bool hasVisibleWindows) {
    MainThread::require("VantiroApplicationDelegate::applicationShouldHandleReopen");
    // Hidden or minimized windows still count through their open documents, so no extra untitled
    // one appears.
    if (hasVisibleWindows || !documents.documents().empty())
        return true;
    documents.newDocument();
    return false;
}

} // namespace vantiro::VantiroApplicationDelegate
