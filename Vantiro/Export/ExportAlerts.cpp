// The live export alerts: message boxes, opened as window-modal sheets on the document window when there is
// one, else application-modal. Nothing follows their dismissal.
#include "Vantiro/Document/MainThread.hpp"
#include "Vantiro/Export/ExportMessages.hpp"

#include <QMessageBox>
#include <QString>

namespace vantiro {

namespace {

// The title goes into the box's main text, as the window title is left empty.
void show(QMessageBox::Icon icon, const std::string& title, const std::string& detail, QWidget* window) {
    auto* box = new QMessageBox(icon, QString(), QString::fromStdString(title), QMessageBox::Ok, window);
    box->setInformativeText(QString::fromStdString(detail));
    // No pointer to the box is kept, so it must delete itself once dismissed.
    box->setAttribute(Qt::WA_DeleteOnClose);
    if (window != nullptr) {
        box->setWindowModality(Qt::WindowModal);
        // open() returns at once and leaves the sheet up, while exec() below runs a nested event
        // loop until the box is dismissed, so code after the call may run before or after
        // dismissal.
        box->open();
    } else {
        box->exec();
    }
}

} // namespace

ExportMessages ExportMessages::live() {
    return {
        [](const ExportFailure& failure, QWidget* window) {
            MainThread::require("presentExportFailureAlert");
            show(QMessageBox::Warning, failureTitle(failure), failureDetailText(failure), window);
        },
        [](const ExportReport& report, QWidget* window) {
            MainThread::require("presentExportNoticesAlert");
            const std::vector<std::string> lines = noticeLines(report);
            // A report that yields no lines shows no box at all.
            if (lines.empty())
                return;
            std::string joined;
            // The break goes before each line except the first, so "a" and "b" give "a\nb" with
            // none trailing.
            for (const std::string& line : lines)
                joined += (joined.empty() ? "" : "\n") + line;
            show(QMessageBox::Information, noticesTitle, joined, window);
        },
    };
}

} // namespace vantiro
