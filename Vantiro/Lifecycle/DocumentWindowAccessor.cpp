/*
 * A zero-sized child widget tells a callback which window it sits in, checking again after each
 * parent change and each show.
 */
#include "Vantiro/Lifecycle/DocumentWindowAccessor.hpp"

#include "Vantiro/Document/MainThread.hpp"

#include <QEvent>

namespace vantiro {

WindowReportingView::WindowReportingView(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFixedSize(0, 0);
}

bool WindowReportingView::event(QEvent* event) {
    const bool handled = QWidget::event(event);
    // A reparented ancestor sends this view no ParentChange, so Show is needed to notice the new
    // window.
    if (event->type() == QEvent::ParentChange || event->type() == QEvent::Show)
        reportWindow();
    return handled;
}

void WindowReportingView::reportWindow() {
    MainThread::require("WindowReportingView::reportWindow");
    // Without a parent the view is a window of its own, which is no document window.
    QWidget* current = parentWidget() != nullptr ? window() : nullptr;
    if (current == reported_)
        return;
    reported_ = current;
    if (onWindowChange_)
        onWindowChange_(current);
}

WindowReportingView* DocumentWindowAccessor::makeView(QWidget* parent) const {
    auto* view = new WindowReportingView(parent);
    // The callback goes in before the first report; otherwise reported_ would already hold the
    // window and the callback would not hear of it.
    view->setOnWindowChange(onWindowChange);
    view->reportWindow();
    return view;
}

} // namespace vantiro
