#include "Vantiro/Window/DocumentView.hpp"

#include "Vantiro/Document/MainThread.hpp"
#include "Vantiro/Lifecycle/DocumentWindowAccessor.hpp"
#include "Vantiro/Menus/EditorCommandFocus.hpp"
#include "Vantiro/StyleInspector/NativeColorSampler.hpp"
#include "Vantiro/StyleInspector/StyleInspectorView.hpp"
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
    canvas_ = canvasRepresentable_.makeCanvas(canvasCoordinator_, splitter_).release();
    canvas_->setMinimumSize(canvasMinimumWidth, canvasMinimumHeight);
    splitter_->addWidget(canvas_);

    inspector_ = new StyleInspectorView(
        objects.interaction(), [] { return std::make_unique<NativeColorSampler>(); }, splitter_);
    splitter_->addWidget(inspector_);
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

    connect(&objects, &EditorWindowDependencies::willChange, this, &DocumentView::scheduleRefresh);
    connect(&objects.session()->storeNotifier(), &EditorStoreNotifier::storeEvent, this,
            [this](const EditorStoreEvent& event) {
                // A drag's previews change no command, style or menu: only what they commit does.
                if (event.kind() != EditorStoreEventKind::gesturePreviewChanged)
                    scheduleRefresh();
            });
    connect(objects.drawingDefaults().get(), &SharedDrawingDefaultsStore::drawingDefaultsChanged, this,
            &DocumentView::scheduleRefresh);
    if (objects.exportController())
        connect(objects.exportController().get(), &ExportController::stateChanged, this,
                &DocumentView::scheduleRefresh);
    refresh();
    canvas_->setFocus();
}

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

VantiroCommands DocumentView::commands() const {
    return VantiroCommands{
        .editorCommands = commandFocus(),
        .undoManager = undoManager_.get(),
        .hasActiveDocument = true,
        .clipboard = dependencies_->clipboard().get(),
    };
}

void DocumentView::setUndoManager(std::shared_ptr<UndoManager> undoManager) {
    MainThread::require("DocumentView::setUndoManager");
    if (undoManager == undoManager_)
        return;
    undoManager_ = std::move(undoManager);
    if (hasAppeared_)
        undoCoordinator_.attach(dependencies_->session()->storeNotifier(), undoManager_);
    scheduleRefresh();
}

void DocumentView::refresh() {
    isRefreshScheduled_ = false;
    const EditorSession& session = *dependencies_->session();
    toolBar_->update(session.activeTool(), session.isToolLocked(), commandFocus().menuState);
    inspector_->setVisible(session.isInspectorVisible());
    if (session.isInspectorVisible())
        inspector_->setProjection(dependencies_->styleActions().projection());
    menus_->refresh();
}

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

void DocumentView::runCommand(const EditorCommandID& id) {
    MainThread::require("DocumentView::runCommand");
    (void)commandFocus().run(id);
    scheduleRefresh();
}

void DocumentView::choose(const MenuItem& item, std::optional<bool> toggleValue) {
    if (const ApplicationAction* action = item.action ? item.action->applicationAction() : nullptr)
        runApplicationAction(*action);
    else
        (void)commands().choose(item, toggleValue);
    scheduleRefresh();
}

void DocumentView::runApplicationAction(ApplicationAction action) {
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
    if (!hasAppeared_) {
        hasAppeared_ = true;
        undoCoordinator_.attach(dependencies_->session()->storeNotifier(), undoManager_);
        refresh();
    }
}

void DocumentView::closeEvent(QCloseEvent* event) {
    // The lifecycle bridge, filtering this window's events, has prepared the editor before the event gets
    // here (or refused it). The manager decides the rest: it asks about unsaved changes and, when the
    // document closes, lets the window go.
    if (!host_.requestClose) {
        QMainWindow::closeEvent(event);
        return;
    }
    event->ignore();
    if (host_.requestClose())
        event->accept();
}

void DocumentView::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    // Losing activation is the lifecycle bridge's (it settles the editor); coming to the front is ours.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        emit activated();
        scheduleRefresh();
    }
}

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

bool DocumentWindowHandle::prepareForClose() {
    return !view_ || view_->prepareForClose();
}

} // namespace vantiro
