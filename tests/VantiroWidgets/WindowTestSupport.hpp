// What the window tests share: the application launched as the program launches it (settings in a
// temporary folder, the document manager's questions answered by a script), the real menu bar's actions
// found by their titles, pointer drags on the canvas and screenshots of the window into the build tree.
#pragma once

#include "Vantiro/App/VantiroApp.hpp"
#include "tests/Vantiro/VantiroTestSupport.hpp"

#include <QPoint>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class QAction;
class QMenu;

namespace vantiro::WindowTest {

// The document manager's questions, answered as the test says, and what was asked.
class ScriptedPrompts final : public DocumentPrompts {
public:
    std::vector<std::string> filesToOpen;
    std::optional<std::string> saveDestination;
    SaveChangesChoice saveChanges = SaveChangesChoice::cancel;
    OverwriteChoice overwrite = OverwriteChoice::cancel;

    std::vector<std::string> savePromptsAsked;
    std::vector<std::pair<std::string, OverwriteReason>> overwritesAsked;
    std::vector<DocumentProblem> problemsShown;

    std::vector<std::string> chooseFilesToOpen() override { return filesToOpen; }
    std::optional<std::string> chooseSaveDestination(const std::string&) override { return saveDestination; }
    SaveChangesChoice askToSaveChanges(const std::string& documentName) override {
        savePromptsAsked.push_back(documentName);
        return saveChanges;
    }
    OverwriteChoice askToOverwrite(const std::string& fileName, OverwriteReason reason) override {
        overwritesAsked.emplace_back(fileName, reason);
        return overwrite;
    }
    void showProblem(const DocumentProblem& problem) override { problemsShown.push_back(problem); }
};

// Whether a launch waits for the files given to it to be read before the test goes on.
enum class LaunchContent : std::uint8_t { awaited, notAwaited };

// The application after its launch with the arguments, its settings in a folder of its own; unless told
// otherwise, once the files given have been read (or failed).
class LaunchedApp {
public:
    explicit LaunchedApp(std::vector<std::string> arguments, VantiroAppOptions options = {},
                         LaunchContent content = LaunchContent::awaited);
    ~LaunchedApp();

    VantiroApp& app() { return *app_; }
    ScriptedPrompts& prompts() { return *prompts_; }
    std::vector<DocumentView*> windows() const { return app_->views(); }
    // The one open window; a test failure when there is not exactly one.
    DocumentView& window() const;
    int programEnds() const { return *programEnds_; }

private:
    ScriptedPrompts* prompts_ = nullptr;
    std::shared_ptr<int> programEnds_ = std::make_shared<int>(0);
    std::unique_ptr<VantiroApp> app_;
};

// Runs the event loop until the window's queued updates have run.
void settle();
// Runs the event loop until the condition holds, at most a minute; whether it held.
bool settleUntil(const std::function<bool()>& condition);

// The menu bar's menu with the title; null when none.
QMenu* menu(DocumentView& window, const std::string& title);
// The action with the title in the menu (after the menu is built as it is before it shows), looking into
// submenus by "Grid/Show Grid"; null when none.
QAction* menuAction(DocumentView& window, const std::string& menuTitle, const std::string& path);
// The action as the menu holds it now, without building the menu again as opening it does; null when none.
QAction* shownMenuAction(DocumentView& window, const std::string& menuTitle, const std::string& path);
// Triggers the action as a click on the menu item does; false when there is none or it is disabled.
bool chooseMenuItem(DocumentView& window, const std::string& menuTitle, const std::string& path);

// Shows the window on screen and makes it the active one, as a person's click on it does, so that keys go
// to its focus widget.
void activate(QWidget& window);

// Presses at `from`, moves to `to` in steps and, unless told not to, releases there.
void drag(QWidget& canvas, QPoint from, QPoint to, bool release = true);
void clickToolBarButton(DocumentView& window, const std::string& identifier);

// The window as a person sees it, saved as <name>.png (with the run's suffix) in the screenshots folder.
std::string saveScreenshot(QWidget& window, const std::string& name);

} // namespace vantiro::WindowTest
