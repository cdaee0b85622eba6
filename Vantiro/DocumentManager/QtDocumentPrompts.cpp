/*
 * Asks each question with a modal dialog built on the stack over the active window, and turns what
 * the user did into a plain value. The call blocks in exec() while a nested event loop runs, so
 * other events are handled before it returns. A dismissed dialog gives the answer that changes
 * nothing: no files, no destination, or cancel. Names and paths arrive and leave as UTF-8 strings.
 */
#include "Vantiro/DocumentManager/QtDocumentPrompts.hpp"

#include "Vantiro/Document/DocumentType.hpp"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTextBoundaryFinder>

namespace vantiro {

namespace {

// The size is passed along because a string_view need not end in a null character.
QString text(std::string_view view) {
    return QString::fromUtf8(view.data(), static_cast<qsizetype>(view.size()));
}

// The name with its spaces made non-breaking and a word joiner at every other place a line could break
// inside it, so that the question keeps the name on one line ("040-k8s-breakglass.excalidraw" is not split
// at its hyphens); a name too long for a line still wraps, anywhere.
QString unbrokenName(const QString& name) {
    QString spaced = name;
    // Spaces are replaced before the search for breaks, so the finder reports no boundary after
    // them. "my a-b" has one left, after the hyphen, and only that place gets a joiner.
    spaced.replace(QChar(u' '), QChar(0x00A0));
    QString joined;
    QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, spaced);
    qsizetype from = 0;
    // Boundaries at the very start and end are left out, and toNextBoundary() gives -1 when there
    // are no more. The piece after the last break is added on return, so a name without breaks
    // comes back whole.
    for (qsizetype at = breaks.toNextBoundary(); at > 0 && at < spaced.size(); at = breaks.toNextBoundary()) {
        joined += spaced.mid(from, at - from) + QChar(0x2060);
        from = at;
    }
    return joined + spaced.mid(from);
}

QStringList nameFilters() {
    return {text(DocumentType::dialogFilter), QStringLiteral("All files (*)")};
}

} // namespace

std::vector<std::string> QtDocumentPrompts::chooseFilesToOpen() {
    QFileDialog dialog(QApplication::activeWindow(), QStringLiteral("Open"));
    dialog.setFileMode(QFileDialog::ExistingFiles);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setNameFilters(nameFilters());
    std::vector<std::string> files;
    if (dialog.exec() == QDialog::Accepted)
        for (const QString& file : dialog.selectedFiles())
            files.push_back(file.toStdString());
    return files;
}

std::optional<std::string> QtDocumentPrompts::chooseSaveDestination(const std::string& suggestedName) {
    QFileDialog dialog(QApplication::activeWindow(), QStringLiteral("Save As"));
    // AnyFile accepts a name that does not exist yet, which a first save needs.
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilters(nameFilters());
    // Added by the dialog when the typed name has no suffix.
    dialog.setDefaultSuffix(text(DocumentType::suffix));
    dialog.selectFile(QString::fromStdString(suggestedName));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().front().toStdString();
}

SaveChangesChoice QtDocumentPrompts::askToSaveChanges(const std::string& documentName) {
    QMessageBox box(QApplication::activeWindow());
    box.setIcon(QMessageBox::Warning);
    box.setText(QStringLiteral("Do you want to save the changes you made to “%1”?")
                    .arg(unbrokenName(QString::fromStdString(documentName))));
    box.setInformativeText(QStringLiteral("Your changes will be lost if you don't save them."));
    QPushButton* save = box.addButton(QMessageBox::Save);
    QPushButton* discard = box.addButton(QStringLiteral("Don't Save"), QMessageBox::DestructiveRole);
    box.addButton(QMessageBox::Cancel);
    box.setDefaultButton(save);
    box.exec();
    // Buttons are told apart by pointer, since "Don't Save" is a custom button without a standard
    // code. Whatever is neither of the two, Escape included, counts as cancel.
    if (box.clickedButton() == save)
        return SaveChangesChoice::save;
    if (box.clickedButton() == discard)
        return SaveChangesChoice::discard;
    return SaveChangesChoice::cancel;
}

OverwriteChoice QtDocumentPrompts::askToOverwrite(const std::string& fileName, OverwriteReason reason) {
    QMessageBox box(QApplication::activeWindow());
    box.setIcon(QMessageBox::Warning);
    const QString name = QString::fromStdString(fileName);
    switch (reason) {
    case OverwriteReason::changedOnDisk:
        box.setText(QStringLiteral("The file “%1” has been changed by another application.").arg(name));
        box.setInformativeText(QStringLiteral(
            "Overwriting replaces its changes with this document. Choose Save As to keep both."));
        break;
    case OverwriteReason::readOnly:
        box.setText(QStringLiteral("The file “%1” is read-only.").arg(name));
        box.setInformativeText(
            QStringLiteral("Overwriting replaces the read-only file. Choose Save As to keep it."));
        break;
    }
    QPushButton* overwrite = box.addButton(QStringLiteral("Overwrite"), QMessageBox::DestructiveRole);
    QPushButton* cancel = box.addButton(QMessageBox::Cancel);
    // Cancel is the default, so pressing Return without reading does not replace the file.
    box.setDefaultButton(cancel);
    box.exec();
    return box.clickedButton() == overwrite ? OverwriteChoice::overwrite : OverwriteChoice::cancel;
}

void QtDocumentPrompts::showProblem(const DocumentProblem& problem) {
    QMessageBox box(QApplication::activeWindow());
    box.setIcon(QMessageBox::Warning);
    box.setText(QString::fromStdString(problem.message));
    box.setInformativeText(QString::fromStdString(problem.detail));
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
}

} // namespace vantiro
