// The object graph of one document window's editor, built once per window in a fixed order, each object over
// those made before it: the session, the style actions, the opacity gesture and the inspector's interaction,
// the viewport, the pasteboard and the clipboard controller, the export destination presenter and the export
// controller, the lifecycle coordinator and the bridge that puts it in front of the window, and last the
// forwarding of the session's and the viewport's change notifications. Main thread only.
#pragma once

// Before the other headers: the meta-object compiler reads the standard headers only after Qt's.
#include <QObject>

#include "DrawEditor/Export/CanvasExportActions.hpp"
#include "DrawEditor/Session/EditorSession.hpp"
#include "DrawEditor/Style/StyleCommandActions.hpp"
#include "DrawEditor/Style/StyleOpacityGesture.hpp"
#include "DrawEditor/Viewport/CanvasViewportState.hpp"
#include "DrawEditor/Viewport/OpeningViewportFit.hpp"
#include "Platform/Concurrency/Executor.hpp"
#include "Vantiro/Clipboard/CanvasClipboardController.hpp"
#include "Vantiro/Clipboard/CanvasPasteboard.hpp"
#include "Vantiro/Defaults/SharedDrawingDefaultsStore.hpp"
#include "Vantiro/Document/VantiroDocument.hpp"
#include "Vantiro/Export/ExportController.hpp"
#include "Vantiro/Export/ExportDestinationPresenter.hpp"
#include "Vantiro/Export/SharedExportPreferencesStore.hpp"
#include "Vantiro/Lifecycle/DocumentWindowLifecycleBridge.hpp"
#include "Vantiro/Lifecycle/EditorWindowLifecycleCoordinator.hpp"
#include "Vantiro/StyleInspector/StyleInspectorInteraction.hpp"

#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>

namespace vantiro {

class EditorWindowDependencies final : public QObject {
    Q_OBJECT

public:
    // The pasteboard and the presenter may be none: the pasteboard is then the general clipboard, and the
    // presenter the window's own export dialog. The executor and the export preferences must outlive the
    // window. The store is the document's; the document's file is never an export destination.
    EditorWindowDependencies(VantiroDocument& document,
                             std::shared_ptr<SharedDrawingDefaultsStore> drawingDefaults,
                             SharedExportPreferencesStore& exportPreferences, bool isGridSnappingEnabled,
                             std::shared_ptr<CanvasPasteboard> pasteboard,
                             std::shared_ptr<ExportDestinationPresenter> presenter, Executor& executor);
    ~EditorWindowDependencies() override;

    EditorWindowDependencies(const EditorWindowDependencies&) = delete;
    EditorWindowDependencies& operator=(const EditorWindowDependencies&) = delete;

    const std::shared_ptr<EditorStore>& store() const { return store_; }
    const std::shared_ptr<SharedDrawingDefaultsStore>& drawingDefaults() const { return drawingDefaults_; }
    const std::shared_ptr<EditorSession>& session() const { return session_; }
    const StyleCommandActions& styleActions() const { return *styleActions_; }
    const std::shared_ptr<StyleOpacityGesture>& opacityGesture() const { return opacityGesture_; }
    const std::shared_ptr<StyleInspectorInteraction>& interaction() const { return interaction_; }
    const std::shared_ptr<CanvasViewportState>& viewportState() const { return viewportState_; }
    // Moves the viewport onto the document's content when none of it would show where windows open.
    const OpeningViewportFit& openingFit() const { return *openingFit_; }
    const std::shared_ptr<CanvasPasteboard>& pasteboard() const { return pasteboard_; }
    const std::shared_ptr<CanvasClipboardController>& clipboard() const { return clipboard_; }
    const std::shared_ptr<ExportDestinationPresenter>& presenter() const { return presenter_; }
    const std::shared_ptr<ExportController>& exportController() const { return exportController_; }
    // The export controller, as commands and the canvas use it.
    const std::shared_ptr<CanvasExportActions>& exportActions() const { return exportActions_; }
    const std::shared_ptr<EditorWindowLifecycleCoordinator>& lifecycle() const { return lifecycle_; }
    DocumentWindowLifecycleBridge& windowBridge() const { return *windowBridge_; }

    // The window learnt of its platform window (or lost it: none): the bridge attaches or detaches, the
    // export controller parents its dialog and alerts on it.
    void windowDidChange(QWidget* window);
    // The document's scene read from its file is in place: the viewport moves onto its content as for a
    // document that opened with it.
    void documentDidLoad();

signals:
    // Forwarded from the session and the viewport state, before their change takes effect.
    void willChange();

private:
    std::shared_ptr<EditorStore> store_;
    std::shared_ptr<SharedDrawingDefaultsStore> drawingDefaults_;
    std::shared_ptr<EditorSession> session_;
    std::optional<StyleCommandActions> styleActions_;
    std::shared_ptr<StyleOpacityGesture> opacityGesture_;
    std::shared_ptr<StyleInspectorInteraction> interaction_;
    std::shared_ptr<CanvasViewportState> viewportState_;
    std::unique_ptr<OpeningViewportFit> openingFit_;
    std::shared_ptr<CanvasPasteboard> pasteboard_;
    std::shared_ptr<CanvasClipboardController> clipboard_;
    std::shared_ptr<ExportDestinationPresenter> presenter_;
    std::shared_ptr<ExportController> exportController_;
    std::shared_ptr<CanvasExportActions> exportActions_;
    std::shared_ptr<EditorWindowLifecycleCoordinator> lifecycle_;
    std::unique_ptr<DocumentWindowLifecycleBridge> windowBridge_;
    // The window the clipboard's refusals are shown on.
    QPointer<QWidget> window_;
    QMetaObject::Connection sessionObservation_;
    QMetaObject::Connection viewportObservation_;
};

} // namespace vantiro
