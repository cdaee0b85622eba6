/*
 * Wraps the canvas in a margin-free layout and reports a minimum size capped by the room the
 * window last gave.
 */
#include "Vantiro/Window/CanvasFrame.hpp"

#include <QVBoxLayout>

namespace vantiro {

CanvasFrame::CanvasFrame(QSize minimum, QWidget* parent)
    : QWidget(parent), minimum_(minimum), room_(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
}

void CanvasFrame::setCanvas(QWidget* canvas) {
    setSizePolicy(canvas->sizePolicy());
    layout()->addWidget(canvas);
}

void CanvasFrame::setRoom(QSize room) {
    const QSize before = minimumSizeHint();
    // Negative room counts as zero. With a minimum of 400x300, room of 350x500 gives a hint of
    // 350x300.
    room_ = room.expandedTo(QSize(0, 0));
    if (minimumSizeHint() != before)
        updateGeometry();
}

} // namespace vantiro
