/*
 * Builds one document's window and keeps its tool bar, inspector and menus in step with the
 * editor's state. Changes in the session, the store, the drawing defaults and the export
 * controller queue a refresh, which reads the current values afresh. Input runs the other way:
 * tool bar commands go through runCommand and menu items through choose, which parts application
 * actions from editor commands. The isLoading_ flag holds both paths back until documentDidLoad
 * clears it. Undo is attached on the first show, and the destructor takes the canvas and the
 * inspector down before the object graph.
 */
#include "Vantiro/Window/DocumentView.hpp"

#include "Vantiro/Document/MainThread.hpp"
#include "Vantiro/Lifecycle/DocumentWindowAccessor.hpp"
#include "Vantiro/Menus/EditorCommandFocus.hpp"
#include "Vantiro/StyleInspector/NativeColorSampler.hpp"
#include "Vantiro/StyleInspector/StyleInspectorView.hpp"
#include "Vantiro/Window/CanvasFrame.hpp"
#include "Vantiro/Window/CanvasLifecycleLink.hpp"

#include <QCloseEvent>
#include <QMenuBar>
#include <QSplitter>
#include <QVBoxLayout>

namespace vantiro {

namespace {

constexpr int inspectorIdealWidth = 280;

} // namespace

DocumentView::DocumentView(VantiroDocument& document, const DocumentViewEnvironment& environment,
                           DocumentViewHost host, QWidget* parent)
    : QMainWindow(parent), document_(document), host_(std::move(host)),
      registry_(environment.commands ? environment.commands()
                                     : std::make_shared<EditorCommandRegistry>(gridLatticeInterval())),
      undoManager_(std::make_shared<UndoManager>()) {
    MainThread::require("DocumentView");
    // The widgets below take their objects from this graph, so it comes first. The environment's
    // export preferences and executor default to null but are dereferenced here: the caller has to
    // set both.
    dependencies_ = std::make_unique<EditorWindowDependencies>(
        document_, environment.drawingDefaults, *environment.exportPreferences,
        environment.isGridSnappingEnabled, environment.pasteboard, environment.presenter,
        *environment.executor);
    EditorWindowDependencies& objects = *dependencies_;

    toolBar_ = new DocumentToolBar(
        registry_, [this](const EditorCommandID& id) { runCommand(id); }, this);
    addToolBar(Qt::TopToolBarArea, toolBar_);

    auto* content = new QWidget(this);
    content->setObjectName(QStringLiteral("documentContent"));
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    splitter_ = new QSplitter(Qt::Horizontal, content);
    splitter_->setChildrenCollapsible(false);
    layout->addWidget(splitter_);
    setCentralWidget(content);

    canvasRepresentable_ = CanvasRepresentable{
        .store = objects.store(),
        .viewportState = objects.viewportState(),
        .session = objects.session(),
        .registry = registry_,
        .defaults = objects.drawingDefaults(),
        .lifecycleObserver = std::make_shared<CanvasLifecycleLink>(objects.lifecycle()),
        .clipboardActions = objects.clipboard(),
        .exportActions = objects.exportActions(),
        .executor = environment.executor,
    };
    canvasCoordinator_ = canvasRepresentable_.makeCoordinator();
    canvasFrame_ = new CanvasFrame(QSize(canvasMinimumWidth, canvasMinimumHeight), splitter_);
    canvas_ = canvasRepresentable_.makeCanvas(canvasCoordinator_, canvasFrame_).release();
    canvasFrame_->setCanvas(canvas_);
    splitter_->addWidget(canvasFrame_);

    inspector_ = new StyleInspectorView(
        objects.interaction(), [] { return std::make_unique<NativeColorSampler>(); }, splitter_);
    splitter_->addWidget(inspector_);
    // Extra width goes to the canvas, whose stretch factor is 1 against the panel's 0. The sizes
    // 640 and 280 are only a start, which the splitter fits to the width it has.
    splitter_->setStretchFactor(0, 1);
    splitter_->setStretchFactor(1, 0);
    splitter_->setSizes({canvasMinimumWidth, inspectorIdealWidth});

    // The window the content sits in, reported to the bridge and the export controller.
    windowAccessor_ = DocumentWindowAccessor{[this](QWidget* window) {
                          dependencies_->windowDidChange(window);
                      }}.makeView(content);
    windowAccessor_->setFixedSize(0, 0);

    menus_ = std::make_unique<QtMenuBar>(
        *menuBar(), [this] { return commands(); },
        [this](const MenuItem& item, std::optional<bool> toggleValue) { choose(item, toggleValue); });

    // willChange arrives before the change takes effect, so a refresh on the spot would read the
    // old values; scheduleRefresh puts it off until the event loop runs again.
    connect(&objects, &EditorWindowDependencies::willChange, this, &DocumentView::scheduleRefresh);
    connect(&objects.session()->storeNotifier(), &EditorStoreNotifier::storeEvent, this,
            [this](const EditorStoreEvent& event) {
                // A drag's previews change no command, style or menu: only what they commit does. The
                // inspector's own opacity drag is the exception: the panel's value follows it.
                if (event.kind() != EditorStoreEventKind::gesturePreviewChanged)
                    scheduleRefresh();
                else if (dependencies_->interaction()->isOpacityGestureActive())
                    scheduleInspectorRefresh();
            });
    connect(objects.drawingDefaults().get(), &SharedDrawingDefaultsStore::drawingDefaultsChanged, this,
            &DocumentView::scheduleRefresh);
    if (objects.exportController())
        connect(objects.exportController().get(), &ExportController::stateChanged, this,
                &DocumentView::scheduleRefresh);
    isLoading_ = document_.isLoading();
    if (isLoading_) {
        // No input reaches the canvas, the tool bar or the inspector before the drawing does.
        content->setEnabled(false);
        // The tool bar belongs to the main window, not to the content widget, so disabling the
        // content does not reach it.
        toolBar_->setEnabled(false);
        connect(&document_, &VantiroDocument::loaded, this, &DocumentView::documentDidLoad);
    }
    refresh();
    canvas_->setFocus();
}

// Opens the window for editing. The flag is cleared before refresh because commands() reads it,
// and the menus would otherwise keep their loading form. The viewport is fitted before the canvas
// takes input, and a repeated call ends at the guard.
void DocumentView::documentDidLoad() {
    MainThread::require("DocumentView::documentDidLoad");
    if (!isLoading_)
        return;
    isLoading_ = false;
    dependencies_->documentDidLoad();
    centralWidget()->setEnabled(true);
    toolBar_->setEnabled(true);
    // Asked for again, because Qt ignores setFocus on a disabled widget, as the canvas was when
    // the constructor asked.
    canvas_->setFocus();
    refresh();
}

// Members are destroyed before the QMainWindow base deletes its child widgets, so a canvas and
// inspector left to Qt would outlive the object graph. Undo is detached first, while the store is
// still held, and then the bridge and the export controller lose their window.
DocumentView::~DocumentView() {
    undoCoordinator_.detach();
    dependencies_->windowDidChange(nullptr);
    // The canvas and the inspector go before the objects they use.
    CanvasRepresentable::dismantleCanvas(*canvas_, canvasCoordinator_);
    delete canvas_;
    delete inspector_;
}

void DocumentView::showTitle(const DocumentTitle& title) {
    setWindowTitle(QString::fromStdString(title.windowTitle()));
    setWindowModified(title.isModified);
}

// Showing comes first, so raising a window never shown before also attaches undo through
// showEvent. The base call is qualified because a plain raise() would call this method again.
void DocumentView::raise() {
    show();
    QMainWindow::raise();
    activateWindow();
}

bool DocumentView::prepareForClose() {
    return dependencies_->lifecycle()->prepareForClose().kind != WindowClosePreparation::Kind::refused;
}

EditorCommandFocus DocumentView::commandFocus() const {
    EditorWindowDependencies& objects = *dependencies_;
    return EditorCommandFocus::make(
        registry_, EditorCommandContext{*objects.session(), *objects.store(), *objects.viewportState(),
                                        *objects.drawingDefaults(), *objects.exportActions()});
}

// While loading, the editor commands, the undo manager and the clipboard are withheld, so the
// menus have nothing of the drawing to act on. hasActiveDocument is true either way.
VantiroCommands DocumentView::commands() const {
    if (isLoading_)
        return VantiroCommands{.editorCommands = std::nullopt,
                               .undoManager = nullptr,
                               .hasActiveDocument = true,
                               .clipboard = nullptr,
                               .textEdit = std::nullopt,
                               .isDocumentLoading = true};
    return VantiroCommands{
        .editorCommands = commandFocus(),
        .undoManager = undoManager_.get(),
        .hasActiveDocument = true,
        .clipboard = dependencies_->clipboard().get(),
        .textEdit = canvas_->textEditMenuState(),
    };
}

// Before the first show the manager is only stored, and showEvent attaches it; after that it is
// attached at once.
void DocumentView::setUndoManager(std::shared_ptr<UndoManager> undoManager) {
    MainThread::require("DocumentView::setUndoManager");
    if (undoManager == undoManager_)
        return;
    undoManager_ = std::move(undoManager);
    if (hasAppeared_)
        undoCoordinator_.attach(dependencies_->session()->storeNotifier(), undoManager_);
    scheduleRefresh();
}

// The flag is cleared before the work, so a change that comes in during a refresh queues another.
// A direct call also settles a queued one, which then finds the flag false and does nothing.
void DocumentView::refresh() {
    isRefreshScheduled_ = false;
    const EditorSession& session = *dependencies_->session();
    toolBar_->update(session.activeTool(), session.isToolLocked(), commandFocus().menuState);
    // isVisibleTo(this) answers as if the window were shown, so the comparison also holds before
    // it is on screen, where isVisible() would be false.
    if (inspector_->isVisibleTo(this) != session.isInspectorVisible()) {
        inspector_->setVisible(session.isInspectorVisible());
        // The window grows to hold a panel it shows, as far as the window system lets it.
        canvasFrame_->setRoom(QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
    }
    refreshInspector();
    menus_->refresh();
}

// A hidden panel is given no projection; refresh brings it up to date in the same pass that shows
// it.
void DocumentView::refreshInspector() {
    isInspectorRefreshScheduled_ = false;
    if (dependencies_->session()->isInspectorVisible())
        inspector_->setProjection(dependencies_->styleActions().previewedProjection());
}

// A pending full refresh covers the inspector too, so nothing more is queued then. A direct
// refresh clears this flag as well, and the queued call does nothing.
void DocumentView::scheduleInspectorRefresh() {
    if (isInspectorRefreshScheduled_ || isRefreshScheduled_)
        return;
    isInspectorRefreshScheduled_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (isInspectorRefreshScheduled_)
                refreshInspector();
        },
        Qt::QueuedConnection);
}

// Merges the changes of one turn: of three in a row, the first sets the flag and queues a call,
// the other two return at the guard, and one refresh serves them all. The call is posted to this
// window, so Qt drops it if the window is deleted first.
void DocumentView::scheduleRefresh() {
    if (isRefreshScheduled_)
        return;
    isRefreshScheduled_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (isRefreshScheduled_)
                refresh();
        },
        Qt::QueuedConnection);
}

// The loading guard is needed here because commandFocus(), unlike commands(), hands out the
// editor's objects even while the document loads.
void DocumentView::runCommand(const EditorCommandID& id) {
    MainThread::require("DocumentView::runCommand");
    if (isLoading_)
        return;
    (void)commandFocus().run(id);
    scheduleRefresh();
}

// An item with an application action is run by the window; any other, one without an action
// included, goes to a freshly made command set. No loading check is needed here:
// runApplicationAction has its own, and commands() withholds the editor commands.
void DocumentView::choose(const MenuItem& item, std::optional<bool> toggleValue) {
    if (const ApplicationAction* action = item.action ? item.action->applicationAction() : nullptr)
        runApplicationAction(*action);
    else
        (void)commands().choose(item, toggleValue);
    scheduleRefresh();
}

namespace {

// The Edit menu's actions that belong to a text edited in place while it is live.
std::optional<TextOverlayEditAction> textEditAction(ApplicationAction action) {
    switch (action) {
    case ApplicationAction::undo:
        return TextOverlayEditAction::undo;
    case ApplicationAction::redo:
        return TextOverlayEditAction::redo;
    case ApplicationAction::cut:
        return TextOverlayEditAction::cut;
    case ApplicationAction::copy:
        return TextOverlayEditAction::copy;
    case ApplicationAction::paste:
        return TextOverlayEditAction::paste;
    case ApplicationAction::selectAll:
        return TextOverlayEditAction::selectAll;
    case ApplicationAction::newDocument:
    case ApplicationAction::open:
    case ApplicationAction::save:
    case ApplicationAction::saveAs:
    case ApplicationAction::close:
    case ApplicationAction::quit:
        return std::nullopt;
    }
    return std::nullopt;
}

// What a window may do before its drawing has arrived: nothing that reads or changes the drawing.
bool isAvailableWhileLoading(ApplicationAction action) {
    switch (action) {
    case ApplicationAction::newDocument:
    case ApplicationAction::open:
    case ApplicationAction::close:
    case ApplicationAction::quit:
        return true;
    case ApplicationAction::save:
    case ApplicationAction::saveAs:
    case ApplicationAction::undo:
    case ApplicationAction::redo:
    case ApplicationAction::cut:
    case ApplicationAction::copy:
    case ApplicationAction::paste:
    case ApplicationAction::selectAll:
        return false;
    }
    // A value the switch does not list is refused rather than let through.
    return false;
}

} // namespace

// An edit action is offered to the canvas's text edit before it acts on the drawing. For Undo, an
// answer of true ends it there and the undo manager is not touched; on false, undoManager_->undo()
// runs. Save has no text counterpart, so it skips the offer and goes to the host, which may have
// no callback, and then nothing happens.
void DocumentView::runApplicationAction(ApplicationAction action) {
    if (isLoading_ && !isAvailableWhileLoading(action))
        return;
    // Under a live text edit the drawing and its history stay untouched until the edit ends.
    if (const std::optional<TextOverlayEditAction> textAction = textEditAction(action);
        textAction && canvas_->performTextEditAction(*textAction))
        return;
    switch (action) {
    case ApplicationAction::undo:
        undoManager_->undo();
        return;
    case ApplicationAction::redo:
        undoManager_->redo();
        return;
    case ApplicationAction::cut:
        canvas_->cut();
        return;
    case ApplicationAction::copy:
        canvas_->copy();
        return;
    case ApplicationAction::paste:
        canvas_->paste();
        return;
    case ApplicationAction::selectAll:
        canvas_->selectAll();
        return;
    case ApplicationAction::newDocument:
    case ApplicationAction::open:
    case ApplicationAction::save:
    case ApplicationAction::saveAs:
    case ApplicationAction::close:
    case ApplicationAction::quit:
        if (host_.perform)
            host_.perform(action);
        return;
    }
}

void DocumentView::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // Hiding and showing the window again does not attach a second time. The refresh follows the
    // attachment so that the menus are brought up to date with it in place.
    if (!hasAppeared_) {
        hasAppeared_ = true;
        undoCoordinator_.attach(dependencies_->session()->storeNotifier(), undoManager_);
        refresh();
    }
}

void DocumentView::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    fitCanvasFrame();
}

void DocumentView::fitCanvasFrame() {
    // Only a window made smaller than it asks for bounds the canvas's frame: what the panel and the
    // splitter's handle leave of the content, so that the panel stays whole at its minimum width.
    const QSize content = centralWidget()->size();
    // With a panel minimum of 260 and a handle of 5, for example, besides is 265: content 800 wide
    // is under 640 + 265 = 905, so the frame gets 535, and from 905 on its width is unbounded.
    // With the panel hidden, besides is 0 and the limit is 640.
    const int besides =
        inspector_->isVisibleTo(this) ? inspector_->minimumWidth() + splitter_->handleWidth() : 0;
    QSize room(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    if (content.width() < canvasMinimumWidth + besides)
        room.setWidth(content.width() - besides);
    if (content.height() < canvasMinimumHeight)
        room.setHeight(content.height());
    canvasFrame_->setRoom(room);
}

void DocumentView::closeEvent(QCloseEvent* event) {
    // The lifecycle bridge, filtering this window's events, has prepared the editor before the event gets
    // here (or refused it). The manager decides the rest: it asks about unsaved changes and, when the
    // document closes, lets the window go.
    if (!host_.requestClose) {
        QMainWindow::closeEvent(event);
        return;
    }
    // A close event arrives accepted, so it is ignored first and accepted only when the manager
    // answers true.
    event->ignore();
    if (host_.requestClose())
        event->accept();
}

void DocumentView::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    // Losing activation is the lifecycle bridge's (it settles the editor); coming to the front is ours.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        // Qt sends the same event when activation is lost, hence the isActiveWindow() test above.
        emit activated();
        scheduleRefresh();
    }
}

// Deletion is put off because the handle may be let go from within the view's own code, which goes
// on using the view: choose still calls scheduleRefresh after the host's callback returns. The
// QPointer is null if the view was deleted elsewhere first.
DocumentWindowHandle::~DocumentWindowHandle() {
    if (view_) {
        view_->hide();
        view_->deleteLater();
    }
}

void DocumentWindowHandle::showTitle(const DocumentTitle& title) {
    if (view_)
        view_->showTitle(title);
}

void DocumentWindowHandle::raise() {
    if (view_)
        view_->raise();
}

// A view already gone has nothing to prepare and answers true, so it cannot hold up a close.
bool DocumentWindowHandle::prepareForClose() {
    return !view_ || view_->prepareForClose();
}

} // namespace vantiro
