// Finds the window a document's view is shown in, so that the window wiring can put the lifecycle bridge
// in front of it: an invisible view that reports its window each time it moves into one or out of one.
#pragma once

#include <QWidget>

#include <functional>

namespace vantiro {

// No content of its own; reports after Qt's own handling of the move.
class WindowReportingView final : public QWidget {
    Q_OBJECT

public:
    using WindowChange = std::function<void(QWidget*)>;

    explicit WindowReportingView(QWidget* parent = nullptr);

    void setOnWindowChange(WindowChange onWindowChange) { onWindowChange_ = std::move(onWindowChange); }
    // Reports the current window when it differs from the last one reported.
    void reportWindow();

protected:
    bool event(QEvent* event) override;

private:
    WindowChange onWindowChange_;
    QWidget* reported_ = nullptr;
};

struct DocumentWindowAccessor {
    WindowReportingView::WindowChange onWindowChange;

    WindowReportingView* makeView(QWidget* parent) const;
    void updateView(WindowReportingView& view) const { view.setOnWindowChange(onWindowChange); }
};

} // namespace vantiro
