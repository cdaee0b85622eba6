// The application: the objects that live as long as the program (the application's executor, the two
// application-wide stores made once from the launch arguments, the loader that reads files off the main
// thread, the document manager) and the factory that gives every document a DocumentView over them. Main
// thread only; made after the QApplication.
#pragma once

// Before the other headers: the meta-object compiler reads the standard headers only after Qt's.
#include <QObject>

#include "Platform/Concurrency/Executor.hpp"
#include "Vantiro/App/LaunchArguments.hpp"
#include "Vantiro/Defaults/SharedDrawingDefaultsStore.hpp"
#include "Vantiro/DocumentManager/BackgroundDocumentLoader.hpp"
#include "Vantiro/DocumentManager/DocumentManager.hpp"
#include "Vantiro/Export/SharedExportPreferencesStore.hpp"
#include "Vantiro/Window/DocumentView.hpp"

#include <QSize>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vantiro {

struct VantiroAppOptions {
    // None: Qt's dialogs.
    std::unique_ptr<DocumentPrompts> prompts;
    // None: the general clipboard in every window.
    std::function<std::shared_ptr<CanvasPasteboard>()> pasteboards;
    // None: every window has the default command list.
    std::function<std::shared_ptr<EditorCommandRegistry>()> commands;
    // None: the event loop ends.
    std::function<void()> endProgram;
    // 0: one per available core.
    int threadBudget = 0;
    // None: files are read and decoded as they are (on a queue of their own, off the main thread).
    DocumentFileLoad documentLoad;
};

class VantiroApp final : public QObject, public DocumentWindowFactory {
    Q_OBJECT

public:
    static constexpr QSize preferredWindowSize{1100, 546};

    // Every argument after the program's name, as given.
    explicit VantiroApp(std::vector<std::string> arguments, VantiroAppOptions options = {});
    ~VantiroApp() override;

    // The end of launching: the files given open in their windows (which show at once and take their
    // drawings when read); a launch without files closes any open-file dialog and then makes one untitled
    // window when no document is open.
    void finishLaunching();
    // What a later launch handed over (canonical paths): each file opened in its window (read as at
    // launch) or its window raised; with none, the re-open request (an untitled window when no document is
    // open, else the frontmost window raised).
    void receiveLaunch(const std::vector<std::string>& paths);

    const LaunchArguments& launchArguments() const { return launch_; }
    DocumentManager& documents() const { return *documents_; }
    const BackgroundDocumentLoader& loader() const { return *loader_; }
    Executor& executor() { return executor_; }
    const std::shared_ptr<SharedDrawingDefaultsStore>& drawingDefaults() const { return drawingDefaults_; }
    SharedExportPreferencesStore& exportPreferences() const { return *exportPreferences_; }

    // The window of an open document; none once it closed.
    DocumentView* view(OpenDocumentID id) const;
    std::vector<DocumentView*> views() const;

    // min(screen, 1100 × 546) for a screen's available size; 1100 × 546 without a screen.
    static QSize defaultWindowSize(std::optional<QSize> availableScreen);
    // For the primary screen.
    static QSize defaultWindowSize();

    std::unique_ptr<DocumentWindow> makeWindow(OpenDocumentID id, VantiroDocument& document) override;

private:
    void perform(OpenDocumentID id, ApplicationAction action);

    LaunchArguments launch_;
    VantiroAppOptions options_;
    Executor executor_;
    std::shared_ptr<SharedDrawingDefaultsStore> drawingDefaults_;
    std::unique_ptr<SharedExportPreferencesStore> exportPreferences_;
    std::unique_ptr<DocumentPrompts> prompts_;
    // Before the manager, whose documents' loads it runs; it waits for them before the executor goes.
    std::unique_ptr<BackgroundDocumentLoader> loader_;
    std::unique_ptr<DocumentManager> documents_;
    std::vector<std::pair<OpenDocumentID, QPointer<DocumentView>>> views_;
};

} // namespace vantiro
