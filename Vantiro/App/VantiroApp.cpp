/*
 * Joins the launch, the document manager and the windows. The constructor builds the shared
 * stores, the prompts, the loader and the manager; makeWindow builds a window whose callbacks lead
 * back to the manager by document id. The windows are remembered in views_, whose entries turn
 * null when a window is deleted, so lookups check for that. Documents are opened by
 * finishLaunching for this launch and by receiveLaunch for later ones.
 */
#include "Vantiro/App/VantiroApp.hpp"

#include "Platform/Log/Logger.hpp"
#include "Vantiro/App/VantiroApplicationDelegate.hpp"
#include "Vantiro/Document/MainThread.hpp"
#include "Vantiro/DocumentManager/QtDocumentPrompts.hpp"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>

#include <algorithm>

namespace vantiro {

namespace {

// None: each window makes its own export dialog.
std::shared_ptr<ExportDestinationPresenter> makeExportDestinationPresenter() {
    return nullptr;
}

const Log::Logger& launchLogger() {
    static const Log::Logger instance{"com.vantiro.mac.app", "launch"};
    return instance;
}

} // namespace

// Builds the parts in the order in which they need one another: the loader takes the executor, the
// manager takes the prompts and the loader. Members are initialised in the order of their
// declaration, so options_ must be declared before executor_, which reads the thread budget from
// it.
VantiroApp::VantiroApp(std::vector<std::string> arguments, VantiroAppOptions options)
    : launch_(LaunchArguments::parse(arguments)), options_(std::move(options)),
      executor_(options_.threadBudget) {
    MainThread::require("VantiroApp");
    drawingDefaults_ = SharedDrawingDefaultsStore::makeFromLaunchArguments(launch_.arguments);
    exportPreferences_ = SharedExportPreferencesStore::makeFromLaunchArguments(launch_.arguments);
    prompts_ = options_.prompts ? std::move(options_.prompts) : std::make_unique<QtDocumentPrompts>();
    std::function<void()> endProgram = options_.endProgram;
    if (!endProgram)
        endProgram = [] {
            // Queued, so that the manager's call returns before the program quits. It also works
            // before the event loop has started, when a direct quit would do nothing.
            QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit,
                                      Qt::QueuedConnection);
        };
    loader_ = std::make_unique<BackgroundDocumentLoader>(
        executor_, options_.documentLoad ? options_.documentLoad : DocumentFileLoad(loadDocumentFile));
    documents_ = std::make_unique<DocumentManager>(
        *this, *prompts_, [this] { return DocumentDependencies::live(&executor_); }, std::move(endProgram),
        loader_.get());
}

VantiroApp::~VantiroApp() {
    // The manager was given the prompts and the loader by reference and pointer, so it goes while
    // both still exist. Deferred deletions normally wait for the event loop, which may have
    // stopped by now, so they are carried out by hand.
    documents_.reset();
    // The windows the manager let go are deleted before the stores and the executor they use.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void VantiroApp::finishLaunching() {
    VantiroApplicationDelegate::applicationDidFinishLaunching(launch_, *documents_);
    launchLogger().info("launch opened documents={} files={}",
                        {documents_->documents().size(), launch_.files.size()});
}

// Without paths this is a plain second launch and counts as reopening the program; otherwise each
// path is opened in the order given.
void VantiroApp::receiveLaunch(const std::vector<std::string>& paths) {
    MainThread::require("VantiroApp::receiveLaunch");
    if (paths.empty()) {
        const std::vector<DocumentView*> open = views();
        const bool hasVisibleWindows =
            std::ranges::any_of(open, [](const DocumentView* view) { return view->isVisible(); });
        const bool handle =
            VantiroApplicationDelegate::applicationShouldHandleReopen(*documents_, hasVisibleWindows);
        // True leaves the reopening to this code, which raises the active document's window; with
        // no active document, or no window for it, nothing is raised.
        if (handle) {
            if (const std::optional<OpenDocumentID> active = documents_->active())
                if (DocumentView* front = view(*active))
                    front->raise();
        }
        launchLogger().info("launch reopened untitled={}", {!handle});
        return;
    }
    std::size_t opened = 0;
    // A path that does not open is left out of the count and does not keep the others from being
    // tried.
    for (const std::string& path : paths)
        if (documents_->open(path))
            ++opened;
    launchLogger().info("launch handed over files={} opened={}", {paths.size(), opened});
}

// Null also when the window still exists but the manager no longer has the document, as can happen
// while a closed window waits to be deleted.
DocumentView* VantiroApp::view(OpenDocumentID id) const {
    for (const auto& [viewID, view] : views_)
        if (viewID == id && view && documents_->document(id) != nullptr)
            return view;
    return nullptr;
}

// Follows the manager's order of documents, not the order in which windows were made, and leaves
// out documents without a window.
std::vector<DocumentView*> VantiroApp::views() const {
    std::vector<DocumentView*> open;
    for (const OpenDocumentID id : documents_->documents())
        if (DocumentView* found = view(id))
            open.push_back(found);
    return open;
}

QSize VantiroApp::defaultWindowSize(std::optional<QSize> availableScreen) {
    if (!availableScreen)
        return preferredWindowSize;
    // Width and height are limited separately: a preferred 1000 by 800 on a screen of 1280 by 720
    // would give 1000 by 720.
    return preferredWindowSize.boundedTo(*availableScreen);
}

QSize VantiroApp::defaultWindowSize() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return defaultWindowSize(screen ? std::optional<QSize>(screen->availableSize()) : std::nullopt);
}

std::unique_ptr<DocumentWindow> VantiroApp::makeWindow(OpenDocumentID id, VantiroDocument& document) {
    MainThread::require("VantiroApp::makeWindow");
    DocumentViewEnvironment environment{
        .drawingDefaults = drawingDefaults_,
        .exportPreferences = exportPreferences_.get(),
        .executor = &executor_,
        .isGridSnappingEnabled = !launch_.startsWithGridSnappingOff,
        .pasteboard = options_.pasteboards ? options_.pasteboards() : nullptr,
        .presenter = makeExportDestinationPresenter(),
        .commands = options_.commands,
    };
    // The callbacks hold the id rather than the document, so each action goes through the manager.
    // They also hold this object, which must outlive the windows; the destructor sees to that.
    DocumentViewHost host{
        .perform = [this, id](ApplicationAction action) { perform(id, action); },
        .requestClose = [this, id] { return documents_->closePrepared(id); },
    };
    auto* view = new DocumentView(document, environment, std::move(host));
    connect(view, &DocumentView::activated, this, [this, id] { documents_->setActive(id); });
    // Clears out deleted windows here, so that the list does not grow with every window ever
    // opened.
    std::erase_if(views_, [](const auto& entry) { return entry.second.isNull(); });
    views_.emplace_back(id, view);
    // The minimum size is applied last and so wins over the screen's limit.
    view->resize(defaultWindowSize().expandedTo(view->minimumSizeHint()));
    view->show();
    return std::make_unique<DocumentWindowHandle>(view);
}

// newDocument, open and quit concern the whole program and ignore the id; save, saveAs and close
// act on the document it names.
void VantiroApp::perform(OpenDocumentID id, ApplicationAction action) {
    switch (action) {
    case ApplicationAction::newDocument:
        documents_->newDocument();
        return;
    case ApplicationAction::open:
        documents_->openWithDialog();
        return;
    case ApplicationAction::save:
        documents_->save(id);
        return;
    case ApplicationAction::saveAs:
        documents_->saveAs(id);
        return;
    case ApplicationAction::close:
        documents_->close(id);
        return;
    case ApplicationAction::quit:
        documents_->quit();
        return;
    // Nothing is done for these here. Naming them, with no default case, lets the compiler warn
    // when a new action is not handled.
    case ApplicationAction::undo:
    case ApplicationAction::redo:
    case ApplicationAction::cut:
    case ApplicationAction::copy:
    case ApplicationAction::paste:
    case ApplicationAction::selectAll:
        return;
    }
}

} // namespace vantiro
