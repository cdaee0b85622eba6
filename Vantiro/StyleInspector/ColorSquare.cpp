/*
 * A checkable swatch button that paints one colour presentation. setPresentation stores the value,
 * brings the check state in line with isSelected and asks for a repaint. paintEvent then draws
 * from the stored value: first the fill, with a dash for no presentation or a slash for a
 * transparent colour, then the outline and the selection ring.
 */
#include "Vantiro/StyleInspector/ColorSquare.hpp"

#include <QPainter>
#include <QPainterPath>

namespace vantiro {

ColorSquare::ColorSquare(std::optional<StyleColorSquarePresentation> presentation, QWidget* parent)
    : QAbstractButton(parent) {
    setCheckable(true);
    // Clicked only, as a palette's swatch: the keyboard stays with the canvas.
    setFocusPolicy(Qt::NoFocus);
    setFixedSize(26, 26);
    setCursor(Qt::PointingHandCursor);
    setPresentation(presentation);
}

void ColorSquare::setPresentation(std::optional<StyleColorSquarePresentation> presentation) {
    // An equal presentation is skipped, but an empty one goes on, so the constructor's call sets
    // the check state even when it passes none.
    if (presentation == presentation_ && presentation_)
        return;
    presentation_ = presentation;
    setChecked(isSelected());
    update();
}

void ColorSquare::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // This leaves 3 on each side of the 26 by 26 widget. The ring below spans 1 to 25, and its pen
    // of width 2 reaches exactly 0 and 26.
    const QRectF square(3, 3, 20, 20);
    QPainterPath shape;
    shape.addRoundedRect(square, 3, 3);
    const QPalette& colours = palette();
    if (!presentation_) {
        painter.fillPath(shape, colours.color(QPalette::Midlight));
        QFont font = painter.font();
        font.setBold(true);
        font.setPointSizeF(font.pointSizeF() * 0.8);
        painter.setFont(font);
        painter.setPen(colours.color(QPalette::WindowText));
        painter.drawText(square, Qt::AlignCenter, QString::fromUtf8("—"));
    } else if (presentation_->color.isTransparent()) {
        painter.fillPath(shape, colours.color(QPalette::Base));
        painter.setPen(QPen(colours.color(QPalette::PlaceholderText), 1.5));
        // Runs from (18, 8) at the upper right to (8, 18) at the lower left.
        painter.drawLine(QPointF(square.right() - 5, square.top() + 5),
                         QPointF(square.left() + 5, square.bottom() - 5));
    } else {
        const StyleColor& color = presentation_->color;
        painter.fillPath(shape, QColor(color.red(), color.green(), color.blue()));
    }
    painter.setPen(QPen(colours.color(QPalette::Mid), 1));
    painter.drawPath(shape);
    if (isSelected()) {
        QPainterPath ring;
        ring.addRoundedRect(square.adjusted(-2, -2, 2, 2), 4, 4);
        painter.setPen(QPen(colours.color(QPalette::Highlight), 2));
        painter.drawPath(ring);
    }
}

} // namespace vantiro
