/*
 * Filters a window's events so that the coordinator can settle the editor before the window acts.
 * A close is passed on, blocked, or blocked and queued again, depending on the coordinator's
 * answer. The queued close runs with isRunningPreparedPass_ set, which lets it through without a
 * second preparation. The window is not owned; the QPointer becomes null when it is destroyed.
 */
#include "Vantiro/Lifecycle/DocumentWindowLifecycleBridge.hpp"

#include "Vantiro/Document/MainThread.hpp"

#include <QCoreApplication>
#include <QEvent>
#include <QMetaObject>

namespace vantiro {

DocumentWindowLifecycleBridge::DocumentWindowLifecycleBridge(
    std::shared_ptr<EditorWindowLifecycleCoordinator> coordinator, Redispatch redispatch)
    : coordinator_(std::move(coordinator)), redispatch_(std::move(redispatch)) {}

DocumentWindowLifecycleBridge::~DocumentWindowLifecycleBridge() {
    detach();
}

void DocumentWindowLifecycleBridge::attach(QWidget* window) {
    MainThread::require("DocumentWindowLifecycleBridge::attach");
    if (window == nullptr) {
        detach();
        return;
    }
    if (window == window_)
        return;
    detach();
    window_ = window;
    window->installEventFilter(this);
}

void DocumentWindowLifecycleBridge::detach() {
    MainThread::require("DocumentWindowLifecycleBridge::detach");
    if (!window_)
        return;
    window_->removeEventFilter(this);
    window_ = nullptr;
    isRunningPreparedPass_ = false;
}

void DocumentWindowLifecycleBridge::defaultRedispatch(std::function<void()> work) {
    QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(work), Qt::QueuedConnection);
}

bool DocumentWindowLifecycleBridge::eventFilter(QObject* watched, QEvent* event) {
    if (watched != window_ || event == nullptr)
        return false;
    switch (event->type()) {
    case QEvent::ActivationChange:
        MainThread::require("DocumentWindowLifecycleBridge::eventFilter");
        // ActivationChange arrives for gaining and losing activation alike, and only the loss
        // matters here. The outcome is dropped because the loss cannot be held back.
        if (!window_->isActiveWindow())
            (void)coordinator_->prepareForDeactivation();
        return false;
    case QEvent::Close:
        MainThread::require("DocumentWindowLifecycleBridge::eventFilter");
        if (refuseClose()) {
            // Returning true keeps the event from the window, so its own close handling does not
            // run; the ignored event makes close() leave the window open.
            event->ignore();
            return true;
        }
        return false;
    default:
        return false;
    }
}

bool DocumentWindowLifecycleBridge::refuseClose() {
    if (isRunningPreparedPass_)
        return false;
    const WindowClosePreparation preparation = coordinator_->prepareForClose();
    switch (preparation.kind) {
    case WindowClosePreparation::Kind::ready:
        return false;
    case WindowClosePreparation::Kind::refused:
        return true;
    case WindowClosePreparation::Kind::readyAfterDurableTextEdit:
        break;
    }
    // Both are held weakly, since either may be gone by the time the work runs.
    redispatch_(
        [bridge = QPointer<DocumentWindowLifecycleBridge>(this), window = QPointer<QWidget>(window_)] {
            if (!bridge || !window)
                return;
            bridge->isRunningPreparedPass_ = true;
            window->close();
            // close() delivers its event before it returns, and handling it may destroy the
            // bridge, so the pointer is checked again.
            if (bridge)
                bridge->isRunningPreparedPass_ = false;
        });
    return true;
}

} // namespace vantiro
