/*
 * An event filter on the canvas looks for paint events and, once the callback agrees, queues the
 * end of the process. Reading the environment variable is separate: install() does not consult it,
 * so which frame counts is decided by the callback it is given.
 */
#include "Vantiro/App/FirstFrameExit.hpp"

#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace vantiro::FirstFrameExit {

namespace {

class PaintWatch final : public QObject {
public:
    PaintWatch(QObject* parent, std::function<bool()> isReady)
        : QObject(parent), isReady_(std::move(isReady)) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        // The paint runs when this returns; the exit follows it in the next turn of the event loop.
        if (event->type() == QEvent::Paint && isReady_())
            QTimer::singleShot(0, [] {
                std::fflush(nullptr);
                std::_Exit(0);
            });
        // False lets the paint go on to the widget; true would swallow it.
        return false;
    }

private:
    std::function<bool()> isReady_;
};

} // namespace

std::optional<Frame> requested() {
    const char* value = std::getenv(environmentVariable);
    if (value == nullptr || *value == '\0')
        return std::nullopt;
    return std::strcmp(value, "window") == 0 ? Frame::window : Frame::content;
}

void install(QWidget& canvas, std::function<bool()> isReady) {
    // The canvas is the filter's parent, so it deletes the filter.
    canvas.installEventFilter(new PaintWatch(&canvas, std::move(isReady)));
}

} // namespace vantiro::FirstFrameExit
