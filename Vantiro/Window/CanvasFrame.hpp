// The canvas's flexible frame in the document window: it asks the window's layout for at least its minimum
// size, so that the window's own layout and a user's drag never make the window smaller. When a window
// system forces the window smaller still (a small screen), the window gives the frame the room it has
// left and the frame asks for no more than that: the inspector keeps its minimum width beside a narrower
// canvas, rather than being pushed out of the window with the splitter's handle left over the canvas.
#pragma once

#include <QSize>
#include <QWidget>

namespace vantiro {

class CanvasFrame final : public QWidget {
public:
    explicit CanvasFrame(QSize minimum, QWidget* parent = nullptr);

    // Fills the frame with the canvas, which it takes as its child.
    void setCanvas(QWidget* canvas);
    // The most the window can give the frame; unbounded by default.
    void setRoom(QSize room);

    QSize minimumSizeHint() const override { return minimum_.boundedTo(room_); }

private:
    QSize minimum_;
    QSize room_;
};

} // namespace vantiro
