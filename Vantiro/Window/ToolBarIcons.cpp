/*
 * Turns a symbol name into an icon in two steps: a lookup by exact name picks a function that
 * draws the shape, and that function then runs once on each of two transparent pixmaps, 20 and 40
 * pixels wide. The drawings set out only geometry and take pen and brush from the painter they are
 * given, so line width, colour and smoothing are decided in one place. The colour is read when the
 * icon is built, so a later palette change needs a new icon.
 */
#include "Vantiro/Window/ToolBarIcons.hpp"

#include <QApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QPixmap>

#include <functional>

namespace vantiro::ToolBarIcons {

namespace {

// Drawn on a 20 by 20 grid.
constexpr int side = 20;

using Drawing = std::function<void(QPainter&)>;

// An unknown name gives an empty function, which the caller must test before calling, as calling
// it would throw.
Drawing drawing(std::string_view name) {
    if (name == "cursorarrow")
        return [](QPainter& p) {
            QPainterPath arrow;
            arrow.moveTo(5, 2.5);
            arrow.lineTo(5, 16);
            arrow.lineTo(8.5, 12.5);
            arrow.lineTo(11, 17.5);
            arrow.lineTo(13, 16.5);
            arrow.lineTo(10.5, 11.5);
            arrow.lineTo(15, 11.5);
            arrow.closeSubpath();
            p.drawPath(arrow);
        };
    if (name == "hand.raised")
        return [](QPainter& p) {
            // Fingers start at x 5, 7.6, 10.2 and 12.8; the last ends at 15.2, flush with the
            // palm's right edge. The two middle ones reach 2 units higher.
            for (int finger = 0; finger < 4; ++finger)
                p.drawRoundedRect(QRectF(5 + finger * 2.6, finger == 0 || finger == 3 ? 5 : 3, 2.4, 9), 1.2,
                                  1.2);
            p.drawRoundedRect(QRectF(5, 10, 10.2, 7.5), 3, 3);
            p.drawLine(QPointF(5.2, 13), QPointF(2.8, 9.5));
        };
    if (name == "rectangle")
        return [](QPainter& p) { p.drawRoundedRect(QRectF(3, 5, 14, 10), 1.5, 1.5); };
    if (name == "diamond")
        return [](QPainter& p) {
            p.drawPolygon(
                QPolygonF({QPointF(10, 2.5), QPointF(17.5, 10), QPointF(10, 17.5), QPointF(2.5, 10)}));
        };
    if (name == "circle")
        return [](QPainter& p) { p.drawEllipse(QRectF(3, 3, 14, 14)); };
    if (name == "arrow.up.right")
        return [](QPainter& p) {
            p.drawLine(QPointF(4, 16), QPointF(15.5, 4.5));
            p.drawPolyline(QPolygonF({QPointF(8, 4.5), QPointF(15.5, 4.5), QPointF(15.5, 12)}));
        };
    if (name == "line.diagonal")
        return [](QPainter& p) { p.drawLine(QPointF(4, 16), QPointF(16, 4)); };
    if (name == "pencil.tip")
        return [](QPainter& p) {
            p.drawPolygon(
                QPolygonF({QPointF(13, 3), QPointF(17, 7), QPointF(7, 17), QPointF(3, 17), QPointF(3, 13)}));
            p.drawLine(QPointF(11, 5), QPointF(15, 9));
        };
    if (name == "triangle")
        return [](QPainter& p) {
            p.drawPolygon(QPolygonF({QPointF(10, 3), QPointF(17.5, 16.5), QPointF(2.5, 16.5)}));
        };
    if (name == "textformat")
        return [](QPainter& p) {
            p.drawLine(QPointF(4, 4), QPointF(16, 4));
            p.drawLine(QPointF(10, 4), QPointF(10, 17));
            p.drawLine(QPointF(7.5, 17), QPointF(12.5, 17));
        };
    if (name == lockClosed || name == lockOpen) {
        const bool closed = name == lockClosed;
        // Captured by value, because the function runs after this call has returned.
        return [closed](QPainter& p) {
            QPainterPath shackle;
            shackle.moveTo(6.5, 9);
            shackle.lineTo(6.5, 6.5);
            // A negative sweep runs clockwise: from the left leg's top at (6.5, 6.5) over y 3 to
            // (13.5, 6.5).
            shackle.arcTo(QRectF(6.5, 3, 7, 7), 180, -180);
            // The open lock's shackle stops short of the body on its right.
            shackle.lineTo(13.5, closed ? 9 : 6.5);
            p.save();
            p.setBrush(Qt::NoBrush);
            // Moves only the shackle, right and up; the restore below puts the body back on the
            // unshifted grid.
            if (!closed)
                p.translate(3.5, -1.5);
            p.drawPath(shackle);
            p.restore();
            p.save();
            p.setBrush(p.pen().color());
            p.drawRoundedRect(QRectF(4.5, 9, 11, 8.5), 1.5, 1.5);
            p.restore();
        };
    }
    return {};
}

} // namespace

QIcon icon(std::string_view symbolName) {
    const Drawing draw = drawing(symbolName);
    QIcon icon;
    const QColor ink = QApplication::palette().color(QPalette::ButtonText);
    for (const int scale : {1, 2}) {
        QPixmap pixmap(side * scale, side * scale);
        // Lets the drawings keep their 20-unit coordinates: at ratio 2 a unit covers two pixels.
        pixmap.setDevicePixelRatio(scale);
        // A new pixmap's pixels are undefined until filled.
        pixmap.fill(Qt::transparent);
        if (draw) {
            QPainter painter(&pixmap);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(QPen(ink, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            painter.setBrush(Qt::NoBrush);
            draw(painter);
        }
        icon.addPixmap(pixmap);
    }
    return icon;
}

} // namespace vantiro::ToolBarIcons
