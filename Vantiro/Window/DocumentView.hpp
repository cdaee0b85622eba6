// The window of one open document: its editor's object graph, the tool bar, the canvas and the style
// inspector beside it in a splitter, the menu bar built from the window's command focus, the undo
// attachment of the document's history to the window's undo manager, and the lifecycle bridge in front of
// the window's own close handling. The document manager owns it through DocumentWindowHandle, which
// deletes it later, so that it may close from inside its own event handling. While its document is still
// loading, the window shows its title, menus and an empty canvas, and takes no edit: the canvas, the tool
// bar and the inspector take no input and the menus offer only New, Open, Close and Quit; the content
// arrives with the document's `loaded`. Main thread only.
#pragma once

// Before the other headers: the meta-object compiler reads the standard headers only after Qt's.
#include <QMainWindow>

#include "DrawEditor/CanvasView/CanvasRepresentable.hpp"
#include "DrawEditor/Undo/UndoManager.hpp"
#include "Vantiro/DocumentManager/DocumentWindow.hpp"
#include "Vantiro/Menus/QtMenuBar.hpp"
#include "Vantiro/Menus/VantiroCommands.hpp"
#include "Vantiro/Window/DocumentToolBar.hpp"
#include "Vantiro/Window/DocumentUndoCoordinator.hpp"
#include "Vantiro/Window/EditorWindowDependencies.hpp"

#include <QPointer>

#include <functional>
#include <memory>
#include <optional>
#include <string>

class QSplitter;

namespace vantiro {

class CanvasFrame;
class StyleInspectorView;
class WindowReportingView;

// The application's objects every window is built with.
struct DocumentViewEnvironment {
    std::shared_ptr<SharedDrawingDefaultsStore> drawingDefaults;
    SharedExportPreferencesStore* exportPreferences = nullptr;
    Executor* executor = nullptr;
    bool isGridSnappingEnabled = true;
    // None: the general clipboard.
    std::shared_ptr<CanvasPasteboard> pasteboard;
    // None: the window offers no export.
    std::shared_ptr<ExportDestinationPresenter> presenter;
    // None: the default command list over the grid lattice.
    std::function<std::shared_ptr<EditorCommandRegistry>()> commands;
};

// What the window asks of the document manager, a narrow collaborator record.
struct DocumentViewHost {
    // New, Open, Save, Save As, Close and Quit for this window's document.
    std::function<void(ApplicationAction action)> perform;
    // The window's close button, once the lifecycle bridge has prepared the editor: the document closes
    // (after the save question) or, answering false, the window stays open.
    std::function<bool()> requestClose;
};

class DocumentView final : public QMainWindow, public DocumentWindow {
    Q_OBJECT

public:
    static constexpr int canvasMinimumWidth = 640;
    static constexpr int canvasMinimumHeight = 546;

    DocumentView(VantiroDocument& document, const DocumentViewEnvironment& environment, DocumentViewHost host,
                 QWidget* parent = nullptr);
    ~DocumentView() override;

    // DocumentWindow.
    void showTitle(const DocumentTitle& title) override;
    void raise() override;
    bool prepareForClose() override;

    // The document's scene is still being read from its file.
    bool isLoading() const { return isLoading_; }

    EditorWindowDependencies& dependencies() const { return *dependencies_; }
    const std::shared_ptr<EditorCommandRegistry>& registry() const { return registry_; }
    // Made afresh from the window's objects (what the tool bar and the menus run while the window has
    // its content).
    EditorCommandFocus commandFocus() const;
    VantiroCommands commands() const;

    const std::shared_ptr<UndoManager>& undoManager() const { return undoManager_; }
    // A replaced manager is attached in the old one's place (and refused once the store has history).
    void setUndoManager(std::shared_ptr<UndoManager> undoManager);
    const DocumentUndoCoordinator& undoCoordinator() const { return undoCoordinator_; }

    DocumentToolBar* toolBar() const { return toolBar_; }
    EditorCanvasView* canvas() const { return canvas_; }
    StyleInspectorView* inspector() const { return inspector_; }
    QSplitter* splitter() const { return splitter_; }
    QtMenuBar& menus() const { return *menus_; }

    // The tool bar, inspector and menus follow the session, the store and the defaults one event-loop turn
    // after a change; this brings them up to date at once. The inspector shows the selection with the live
    // preview, so that its values follow an opacity drag (the only previews it is refreshed for).
    void refresh();

signals:
    // The window came to the front: the File menu acts on its document.
    void activated();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void scheduleRefresh();
    // The inspector alone (see refresh).
    void refreshInspector();
    void scheduleInspectorRefresh();
    void fitCanvasFrame();
    void runCommand(const EditorCommandID& id);
    void choose(const MenuItem& item, std::optional<bool> toggleValue);
    void runApplicationAction(ApplicationAction action);
    void documentDidLoad();

    VantiroDocument& document_;
    DocumentViewHost host_;
    std::shared_ptr<EditorCommandRegistry> registry_;
    std::unique_ptr<EditorWindowDependencies> dependencies_;
    std::shared_ptr<UndoManager> undoManager_;
    DocumentUndoCoordinator undoCoordinator_;
    CanvasRepresentable canvasRepresentable_;
    CanvasRepresentable::Coordinator canvasCoordinator_;
    DocumentToolBar* toolBar_ = nullptr;
    QSplitter* splitter_ = nullptr;
    CanvasFrame* canvasFrame_ = nullptr;
    EditorCanvasView* canvas_ = nullptr;
    StyleInspectorView* inspector_ = nullptr;
    WindowReportingView* windowAccessor_ = nullptr;
    std::unique_ptr<QtMenuBar> menus_;
    bool isRefreshScheduled_ = false;
    bool isInspectorRefreshScheduled_ = false;
    bool hasAppeared_ = false;
    bool isLoading_ = false;
};

// The document manager's hold on a DocumentView: when the manager lets go the window hides and is deleted
// in a later turn of the event loop.
class DocumentWindowHandle final : public DocumentWindow {
public:
    explicit DocumentWindowHandle(DocumentView* view) : view_(view) {}
    ~DocumentWindowHandle() override;

    void showTitle(const DocumentTitle& title) override;
    void raise() override;
    bool prepareForClose() override;

    DocumentView* view() const { return view_; }

private:
    QPointer<DocumentView> view_;
};

} // namespace vantiro
