// The editing surface of one document window: a Qt widget that shows the canvas's three layers (the
// committed drawing with its grid, the live preview, the selection and pointer overlays), each drawn by the
// Cairo painters into an image of its own at the device pixel ratio and repainted only when its generation
// moved, and that passes pointer, tablet, key, wheel and pinch events to the canvas controller as plain
// records. Everything it decides lives in the controller; this class only adapts Qt to it.
#pragma once

#include "DrawEditor/CanvasLayers/LayerRedrawPlan.hpp"
#include "DrawEditor/CanvasView/EditorCanvasController.hpp"
#include "DrawEditor/TextOverlay/TextOverlayDisplay.hpp"

#include <QImage>
#include <QPointF>
#include <QRegion>
#include <QWidget>

#include <array>
#include <optional>

class QPainter;

namespace vantiro {

class EditorCanvasView final : public QWidget, private EditorCanvasHost, private TextOverlayHost {
    Q_OBJECT

public:
    // The accessibility name and object name of every canvas.
    static constexpr const char* accessibleCanvasName = "drawingCanvas";

    // Without an executor the canvas paints on the calling thread.
    explicit EditorCanvasView(EditorCanvasCollaborators collaborators, Executor* executor = nullptr,
                              QWidget* parent = nullptr);
    ~EditorCanvasView() override;

    EditorCanvasController& controller() { return *controller_; }
    const EditorCanvasController& controller() const { return *controller_; }

    // The host of the in-place text editor's view, for a text route of a caller's own.
    TextOverlayHost& textOverlayHost() { return *this; }

    void setClipboardActions(std::weak_ptr<CanvasClipboardActions> actions);
    void setExportActions(std::weak_ptr<CanvasExportActions> actions);

    // The window's lifecycle requests.
    EditorCanvasDeactivationOutcome deactivate() { return controller_->deactivate(); }
    EditorCanvasClosePreparation prepareForClose() { return controller_->prepareForClose(); }
    void tearDownAfterClose() { controller_->tearDownAfterClose(); }
    void tearDownInteractions() { controller_->tearDownInteractions(); }
    bool finishTextEditing(TextEditFinishReason reason) { return controller_->finishTextEditing(reason); }

    // The edit actions the menus send.
    void selectAll() { controller_->selectAll(); }
    void copy() { controller_->copy(); }
    void cut() { controller_->cut(); }
    void paste() { controller_->paste(); }

    // The paint path: redraws the layers whose generation moved (or whose image no longer fits the view)
    // and composes the three images, then draws the `exposed` part of the frame (view points; the whole
    // view without one). A draft or interaction layer that can tell where it paints is cleared, drawn and
    // composed only over its old and new areas; anything else redraws and composes the whole frame.
    void composeFrame(QPainter& painter);
    void composeFrame(QPainter& painter, const QRect& exposed);
    // The view region asked to be repainted since the last frame.
    const QRegion& pendingRepaint() const { return pendingRepaint_; }
    // How often each layer was drawn into its image.
    int layerDrawCount(std::size_t layer) const { return controller_->layer(layer).drawCount(); }
    // The device pixel ratio the layers are drawn at: the widget's, unless a host fixed one.
    double backingScale() const;
    void setBackingScaleOverride(std::optional<double> scale);

    static QCursor cursorFor(const CanvasCursor& cursor);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void tabletEvent(QTabletEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool event(QEvent* event) override;

private:
    void setCursor(const CanvasCursor& cursor) override;
    void requestLayerDisplay(std::size_t layer) override;
    void takeKeyboardFocus() override;
    std::unique_ptr<TextOverlayDisplay> makeDisplay(TextOverlayController& controller) override;
    bool overlayHostHasFocus() const override { return hasFocus(); }
    void focusOverlayHost() override { setFocus(Qt::OtherFocusReason); }

    void relayout();
    // Carries out the layer's redraw plan in its image; returns the device pixels that changed (the whole
    // image unless only part of it was redrawn).
    QRect drawLayer(std::size_t index, QSize pixelSize, double scale);
    // The static image alone when the other layers are blank; else the three blended into frame_.
    const QImage& composedFrame(const QRect& changed);
    // Qt reports double clicks only: presses are counted here.
    int countClick(QPointF position, std::uint64_t timestamp);
    CanvasPointerEvent pointerEvent(const QMouseEvent& event, int clickCount) const;

    std::unique_ptr<EditorCanvasController> controller_;
    std::array<QImage, EditorCanvasController::layerCount> images_;
    // The blended frame, kept between frames so that its pixels are not allocated again.
    QImage frame_;
    // What each image is known to hold between frames.
    std::array<LayerImageRecord, EditorCanvasController::layerCount> imageRecords_{};
    // Whether frame_ holds the composition of the current images (outside the pixels changed since).
    bool isFrameCurrent_ = false;
    QRegion pendingRepaint_;
    std::optional<double> backingScaleOverride_;
    QMetaObject::Connection screenConnection_;
    int clickCount_ = 0;
    std::uint64_t lastPressTimestamp_ = 0;
    QPointF lastPressPosition_;
    bool isPointerDown_ = false;
};

} // namespace vantiro
