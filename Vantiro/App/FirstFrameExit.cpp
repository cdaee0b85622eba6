#include "Vantiro/App/FirstFrameExit.hpp"

#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstdlib>

namespace vantiro::FirstFrameExit {

namespace {

class PaintWatch final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        // The paint runs when this returns; the exit follows it in the next turn of the event loop.
        if (event->type() == QEvent::Paint)
            QTimer::singleShot(0, [] {
                std::fflush(nullptr);
                std::_Exit(0);
            });
        return false;
    }
};

} // namespace

bool isRequested() {
    const char* value = std::getenv(environmentVariable);
    return value != nullptr && *value != '\0';
}

void install(QWidget& canvas) {
    canvas.installEventFilter(new PaintWatch(&canvas));
}

} // namespace vantiro::FirstFrameExit
