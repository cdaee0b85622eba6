// The in-place text editor's view: a child widget of the canvas that draws the edited text with the very
// layout, faces, baselines, colour and opacity the canvas draws it with, under the canvas zoom and the
// element's rotation, with its own caret, selection and input-method marked text. It takes keys, input
// method events, presses and the clipboard and hands each to the overlay controller, which decides what
// they do to the text and the selection and what the view paints (its paint plan); Undo and Redo step
// through the edit's own typing.
// While it is shown, a press elsewhere in the window finishes the edit and still reaches its widget.
#pragma once

#include "DrawEditor/TextOverlay/TextOverlayController.hpp"
#include "DrawEditor/TextOverlay/TextOverlayDisplay.hpp"

#include <QWidget>

#include <cstdint>
#include <memory>
#include <optional>

namespace vantiro {

class TextOverlayView final : public QWidget {
    Q_OBJECT

public:
    // The accessibility name and object name of the editor.
    static constexpr const char* accessibleEditorName = "textEditorOverlay";

    TextOverlayView(QWidget& canvas, TextOverlayController& controller);
    ~TextOverlayView() override;

    // The view's display as the controller owns it: when the controller drops it, the view leaves.
    static std::unique_ptr<TextOverlayDisplay> makeDisplay(QWidget& canvas,
                                                           TextOverlayController& controller);

    const std::optional<TextOverlayPlacement>& placement() const { return placement_; }
    // A view point of the canvas in the layout's own geometry; none for a placement that cannot be undone.
    std::optional<Point> boxPoint(QPointF canvasPoint) const;
    void place(const TextOverlayPlacement& placement);
    // The controller is gone: the view does nothing more.
    void detachController();
    void placeCaret(QPointF canvasPoint);

    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    const TextOverlaySurface* surface() const;
    // The caret's rectangle in the view's own coordinates.
    QRectF caretRect() const;
    // Whether a key is the editor's own (claimed before the window's shortcuts), or is carried out.
    enum class ShortcutUse : std::uint8_t { claim, perform };
    bool handleShortcut(QKeyEvent* event, ShortcutUse use);
    void copy();
    void cut();
    void paste();

    TextOverlayController* controller_;
    QWidget& canvas_;
    std::optional<TextOverlayPlacement> placement_;
};

} // namespace vantiro
