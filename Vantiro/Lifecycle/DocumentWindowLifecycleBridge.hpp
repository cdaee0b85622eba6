// Puts a window's lifecycle coordinator in front of the window's own handling: it watches the window's
// events, prepares the editor when the window loses activation and before a close reaches the window
// (whose own close handling, the save prompt, decides after it), and passes every other event on
// unchanged. A close during which a text edit had to be made durable is refused once and issued again in
// a later main-thread turn, when only the window's own handling decides.
#pragma once

#include "Vantiro/Lifecycle/EditorWindowLifecycleCoordinator.hpp"

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

namespace vantiro {

class DocumentWindowLifecycleBridge final : public QObject {
    Q_OBJECT

public:
    // Runs work later on the main thread; the caller does not wait.
    using Redispatch = std::function<void(std::function<void()>)>;

    DocumentWindowLifecycleBridge(std::shared_ptr<EditorWindowLifecycleCoordinator> coordinator,
                                  Redispatch redispatch);
    ~DocumentWindowLifecycleBridge() override;

    // None detaches; the window already attached changes nothing; another window is attached in its place.
    void attach(QWidget* window);
    void detach();

    static void defaultRedispatch(std::function<void()> work);

    QWidget* window() const { return window_; }
    bool isRunningPreparedPass() const { return isRunningPreparedPass_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // True when the close is refused here.
    bool refuseClose();

    std::shared_ptr<EditorWindowLifecycleCoordinator> coordinator_;
    QPointer<QWidget> window_;
    bool isRunningPreparedPass_ = false;
    Redispatch redispatch_;
};

} // namespace vantiro
