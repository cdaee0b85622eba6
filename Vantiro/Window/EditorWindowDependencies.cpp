/*
 * Wires one window's editor objects over the document's store, then passes on two later events:
 * the arrival of the scene and the coming or going of the window. The constructor knows no window
 * yet; windowDidChange gives it to the lifecycle bridge, the export controller and the clipboard's
 * refusal alerts, and takes it back with null. Changes in the session, the viewport and the
 * pasteboard leave through the one willChange signal, which the window listens to.
 */
#include "Vantiro/Window/EditorWindowDependencies.hpp"

#include "DrawEditor/BoundText/TextLayoutProducing.hpp"
#include "DrawEditor/Clipboard/ClipboardEditingActions.hpp"
#include "DrawEditor/Viewport/OpeningViewport.hpp"
#include "DrawEditor/Viewport/Viewport.hpp"
#include "DrawExport/Registry/ExportFormatRegistry.hpp"
#include "Platform/Concurrency/SerialQueue.hpp"
#include "Vantiro/Clipboard/GeneralCanvasPasteboard.hpp"
#include "Vantiro/Document/MainThread.hpp"
#include "Vantiro/Export/ExportMessages.hpp"
#include "Vantiro/Export/ExportRuntime.hpp"
#include "Vantiro/Export/ExportSavePanelPresenter.hpp"

#include <QMessageBox>
#include <QPointer>

namespace vantiro {

EditorWindowDependencies::EditorWindowDependencies(
    VantiroDocument& document, std::shared_ptr<SharedDrawingDefaultsStore> drawingDefaults,
    SharedExportPreferencesStore& exportPreferences, bool isGridSnappingEnabled,
    std::shared_ptr<CanvasPasteboard> pasteboard, std::shared_ptr<ExportDestinationPresenter> presenter,
    Executor& executor)
    : store_(document.store()), drawingDefaults_(std::move(drawingDefaults)) {
    MainThread::require("EditorWindowDependencies");
    // Dereferenced without a test, so the caller has to pass drawing defaults. The member shares
    // their ownership, which backs the references handed out below.
    DrawingDefaultsAccess& defaults = *drawingDefaults_;

    constexpr bool isToolLocked = false;
    session_ = std::make_shared<EditorSession>(store_, ToolID::select, isToolLocked, isGridSnappingEnabled);
    styleActions_.emplace(
        StyleCommandActions{*session_, *store_, defaults, *TextLayoutEngineProducer::shared()});
    opacityGesture_ = std::make_shared<StyleOpacityGesture>(*session_, *store_, defaults);
    interaction_ = StyleInspectorInteraction::bound(*styleActions_, opacityGesture_);
    viewportState_ = std::make_shared<CanvasViewportState>(Viewport::initial());
    // Measured from what the store holds now. For a document still loading that is not yet its
    // drawing, so documentDidLoad makes the fit again.
    openingFit_ = std::make_unique<OpeningViewportFit>(*viewportState_,
                                                       OpeningViewport::contentBounds(store_->snapshot()));

    // The general clipboard asks other programs on a queue of its own, so that an owner slow to answer
    // never holds a paste's import up.
    pasteboard_ =
        pasteboard ? std::move(pasteboard)
                   : std::make_shared<GeneralCanvasPasteboard>(SerialQueue::poster(executor.serialQueue()));
    // What another program put on the clipboard enables Paste without waiting for the menu to open.
    pasteboard_->setChangeObserver([this] { emit willChange(); });
    // Made after the pasteboard it works on. Members are destroyed in reverse order of
    // declaration, so this object lets go of the controller before the pasteboard.
    clipboard_ = std::make_shared<CanvasClipboardController>(
        ClipboardEditingActions(*session_, *store_, *viewportState_, defaults), *pasteboard_,
        ExcalidrawRestoreLimits::defaults(), store_->providers(),
        SerialQueue::poster(executor.serialQueue()));
    clipboard_->setPresentRefusal([this](const ClipboardRefusal& refusal) {
        // A sheet on the window, as the export alerts are; nothing waits for its dismissal.
        auto* box = new QMessageBox(QMessageBox::Warning, QString(), QString::fromStdString(refusal.message),
                                    QMessageBox::Ok, window_.data());
        box->setInformativeText(QString::fromStdString(refusal.detail));
        // No pointer to the box is kept: it deletes itself on closing, and open() returns at once.
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->setWindowModality(window_ ? Qt::WindowModal : Qt::ApplicationModal);
        box->open();
    });

    // The injected presenter, or the window's own export dialog.
    presenter_ = presenter ? std::move(presenter)
                           : std::shared_ptr<ExportDestinationPresenter>(ExportSavePanelPresenter::live());
    // The export closures read the snapshot, the selection and the file path when they are called,
    // not now. They share ownership of the store and the session, which last as long as the
    // closures do, while the document is only watched: once it is gone there is no path.
    const std::shared_ptr<EditorSession> session = session_;
    const std::shared_ptr<EditorStore> exported = store_;
    exportController_ = std::make_shared<ExportController>(
        ExportContentSource{
            [exported] { return exported->snapshot(); }, [session] { return session->selectedIDs(); },
            [file = QPointer<VantiroDocument>(&document)] { return file ? file->filePath() : std::nullopt; }},
        exportPreferences, ExportFormatRegistry::standard(), *presenter_, ExportRuntime::live(&executor),
        ExportMessages::live(), SerialQueue::poster(executor.serialQueue()));
    exportActions_ = exportController_;

    // Held weakly, so that the coordinator does not keep the interaction alive. Once it is gone
    // there is no gesture to cancel, and the answer is true.
    const std::weak_ptr<StyleInspectorInteraction> interaction = interaction_;
    lifecycle_ = std::make_shared<EditorWindowLifecycleCoordinator>([interaction] {
        const std::shared_ptr<StyleInspectorInteraction> held = interaction.lock();
        return !held || held->cancelActiveOpacityGesture();
    });
    windowBridge_ = std::make_unique<DocumentWindowLifecycleBridge>(
        lifecycle_, &DocumentWindowLifecycleBridge::defaultRedispatch);

    // Connections to this object end with it, so the forwarding never outlives its receiver.
    sessionObservation_ =
        connect(session_.get(), &EditorSession::willChange, this, &EditorWindowDependencies::willChange);
    viewportObservation_ = connect(viewportState_.get(), &CanvasViewportState::willChange, this,
                                   &EditorWindowDependencies::willChange);
}

EditorWindowDependencies::~EditorWindowDependencies() {
    // An injected pasteboard is shared and may outlive this object, whose pointer its observer
    // captures; left in place, the observer could emit on a destroyed object.
    pasteboard_->setChangeObserver({});
    windowBridge_->detach();
    if (exportController_)
        exportController_->setWindow(nullptr);
}

void EditorWindowDependencies::documentDidLoad() {
    MainThread::require("EditorWindowDependencies::documentDidLoad");
    // Nothing moved the viewport while the drawing was empty: the window had no edits and no navigation.
    openingFit_.reset();
    // The old fit is reset before this one is made, so that two never exist over the same viewport
    // state; assignment alone would construct the new one first.
    openingFit_ = std::make_unique<OpeningViewportFit>(*viewportState_,
                                                       OpeningViewport::contentBounds(store_->snapshot()));
}

void EditorWindowDependencies::windowDidChange(QWidget* window) {
    MainThread::require("EditorWindowDependencies::windowDidChange");
    // Null is a valid argument and takes the window away, as DocumentView's destructor does. The
    // QPointer also clears itself if the widget is deleted.
    window_ = window;
    windowBridge_->attach(window);
    if (exportController_)
        exportController_->setWindow(window);
}

} // namespace vantiro
