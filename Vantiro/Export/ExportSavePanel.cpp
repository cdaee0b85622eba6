/*
 * Carries the save dialog from opening to one confirmed-or-not answer. Save or Return makes the
 * embedded browser resolve the typed name, and the file comes through onChosen to chosen(), which
 * settles the extension, asks the delegate and asks about replacing. Only then does finish() store
 * the path and close the dialog, whose finished or destroyed signal leads to ended() and the
 * completion. A parent window can delete the dialog before the panel goes, so the accessors test
 * dialog_ before using it.
 */
#include "Vantiro/Export/ExportSavePanel.hpp"

#include "Vantiro/Document/MainThread.hpp"
#include "Vantiro/Export/ExportDestinationRules.hpp"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeDatabase>
#include <QPushButton>
#include <QVBoxLayout>

namespace vantiro {

namespace {

// The file browser inside the dialog. Its own buttons are hidden; when it has resolved the typed name to a
// file (entering folders and ".." itself) it reports the file instead of closing.
class ExportFileBrowser final : public QFileDialog {
public:
    // The non-native option comes first because the children looked up by name here and in
    // nameField() belong to Qt's own dialog. Qt::Widget makes it an ordinary child instead of a
    // separate window.
    explicit ExportFileBrowser(QWidget* parent) : QFileDialog(parent) {
        setOption(QFileDialog::DontUseNativeDialog);
        setWindowFlags(Qt::Widget);
        setSizeGripEnabled(false);
        setAcceptMode(QFileDialog::AcceptSave);
        setFileMode(QFileDialog::AnyFile);
        // The dialog asks about replacing once the format's extension is on the name.
        setOption(QFileDialog::DontConfirmOverwrite);
        if (auto* buttons = findChild<QDialogButtonBox*>("buttonBox"))
            buttons->hide();
    }

    std::function<void(const QString&)> onChosen;
    std::function<void()> onCancelled;

    // What Save does in a file dialog: enters a typed folder, or settles on a file and reports it.
    void resolveTypedName() { QFileDialog::accept(); }

    QLineEdit* nameField() const { return findChild<QLineEdit*>("fileNameEdit"); }

    // Accepting and cancelling both end here. The base version is not called, so the browser stays
    // visible inside the dialog and can be used again after a refusal or a declined replacement.
    void done(int result) override {
        if (result != QDialog::Accepted) {
            if (onCancelled)
                onCancelled();
            return;
        }
        const QStringList files = selectedFiles();
        if (!files.isEmpty() && onChosen)
            onChosen(files.front());
    }
};

} // namespace

class ExportSavePanelDialog final : public QDialog {
public:
    ExportSavePanelDialog() {
        setWindowTitle("Export");
        setObjectName("export.panel");
        browser = new ExportFileBrowser(this);
        browser->installEventFilter(this);
        accessorySlot = new QVBoxLayout;
        accessorySlot->setContentsMargins(0, 0, 0, 0);
        buttons = new QDialogButtonBox(this);
        save = buttons->addButton("Save", QDialogButtonBox::AcceptRole);
        save->setObjectName("export.save");
        save->setDefault(true);
        buttons->addButton(QDialogButtonBox::Cancel);
        // A pointer to the virtual QDialog::accept still reaches the override below, so Save does
        // not close the dialog by itself.
        QObject::connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
        QObject::connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(browser, 1);
        layout->addLayout(accessorySlot);
        layout->addWidget(buttons);
        browser->onCancelled = [this] { reject(); };
    }

    // Save: the browser resolves what was typed first; a file it settles on comes back through onChosen.
    void accept() override { browser->resolveTypedName(); }

    ExportFileBrowser* browser;
    QVBoxLayout* accessorySlot;
    QDialogButtonBox* buttons;
    QPushButton* save;

protected:
    // Return in the name field or the list confirms as Save does, and only while Save is enabled.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == browser && event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                if (save->isEnabled())
                    accept();
                // Swallowed even while Save is disabled, so the browser's own Return handling
                // cannot confirm around the button.
                return true;
            }
        }
        return QDialog::eventFilter(watched, event);
    }
};

namespace {

ExportSavePanelDialog* panelDialog(const QPointer<QDialog>& dialog) {
    return static_cast<ExportSavePanelDialog*>(dialog.data());
}

} // namespace

ExportSavePanel::ExportSavePanel() : dialog_(new ExportSavePanelDialog) {
    MainThread::require("ExportSavePanel");
    panelDialog(dialog_)->browser->onChosen = [this](const QString& typed) { chosen(typed.toStdString()); };
    QObject::connect(dialog_, &QDialog::finished, [this](int result) { ended(result == QDialog::Accepted); });
    // A window closed under the open dialog takes it along: that ends the dialog without a destination.
    QObject::connect(dialog_, &QObject::destroyed, [this] {
        // Cleared by hand because a widget can emit destroyed before a QPointer to it turns null,
        // and the completion must already find the dialog gone.
        dialog_.clear();
        constexpr bool confirmed = false;
        ended(confirmed);
    });
}

// The signal connections and onChosen capture this without a guard, so they are cut here; the
// dialog itself lives on until the event loop deletes it.
ExportSavePanel::~ExportSavePanel() {
    if (dialog_) {
        QObject::disconnect(dialog_, nullptr, nullptr, nullptr);
        panelDialog(dialog_)->browser->onChosen = nullptr;
        dialog_->hide();
        // Often released from inside the dialog's own signal.
        dialog_->deleteLater();
    }
}

// The first type decides the extension in chosen(); further ones only add browser filters. The
// list is kept even when the dialog is gone.
void ExportSavePanel::setAllowedContentTypes(std::vector<std::string> types) {
    allowedContentTypes_ = std::move(types);
    if (!dialog_)
        return;
    ExportFileBrowser* browser = panelDialog(dialog_)->browser;
    // The browser rewrites the name's extension when its filter changes; the presenter decides the name.
    const std::string name = nameFieldStringValue();
    QStringList filters;
    for (const std::string& type : allowedContentTypes_)
        filters << QString::fromStdString(type);
    browser->setMimeTypeFilters(filters);
    setNameFieldStringValue(name);
}

std::string ExportSavePanel::nameFieldStringValue() const {
    if (!dialog_)
        return {};
    const QLineEdit* field = panelDialog(dialog_)->browser->nameField();
    return field ? field->text().toStdString() : std::string();
}

void ExportSavePanel::setNameFieldStringValue(const std::string& name) {
    if (!dialog_)
        return;
    ExportFileBrowser* browser = panelDialog(dialog_)->browser;
    const QString text = QString::fromStdString(name);
    // The field is found by the object name Qt gives it and may be absent; selectFile() is then
    // the public way to set the name.
    if (QLineEdit* field = browser->nameField()) {
        // Setting the same text again would move the caret.
        if (field->text() != text)
            field->setText(text);
    } else {
        browser->selectFile(text);
    }
}

// The layout reparents the view to the dialog, which then owns it; accessory_ only tracks it and
// turns null if the dialog deletes it first. A null view just removes the old one.
void ExportSavePanel::setAccessoryView(std::unique_ptr<QWidget> view) {
    if (!dialog_)
        return;
    delete accessory_.data();
    accessory_ = view.release();
    if (accessory_)
        panelDialog(dialog_)->accessorySlot->addWidget(accessory_, 0, Qt::AlignHCenter);
}

bool ExportSavePanel::canCreateDirectories() const {
    return dialog_ && !panelDialog(dialog_)->browser->testOption(QFileDialog::ReadOnly);
}

// The browser offers only the inverse switch, so false sets ReadOnly.
void ExportSavePanel::setCanCreateDirectories(bool can) {
    if (dialog_)
        panelDialog(dialog_)->browser->setOption(QFileDialog::ReadOnly, !can);
}

bool ExportSavePanel::isDefaultButtonEnabled() const {
    return dialog_ && panelDialog(dialog_)->save->isEnabled();
}

void ExportSavePanel::setDefaultButtonEnabled(bool enabled) {
    if (dialog_)
        panelDialog(dialog_)->save->setEnabled(enabled);
}

QDialog* ExportSavePanel::dialog() const {
    return dialog_.data();
}

QFileDialog* ExportSavePanel::browser() const {
    return dialog_ ? panelDialog(dialog_)->browser : nullptr;
}

QPushButton* ExportSavePanel::saveButton() const {
    return dialog_ ? panelDialog(dialog_)->save : nullptr;
}

void ExportSavePanel::begin(QWidget* window, std::function<void(bool confirmed)> completion) {
    MainThread::require("ExportSavePanel::begin");
    if (!dialog_) {
        if (completion)
            completion(false);
        return;
    }
    // A path from an earlier run must not survive into a cancelled one.
    url_.reset();
    completion_ = std::move(completion);
    if (window != nullptr) {
        // The flags are passed again because the one-argument setParent() would drop them and
        // embed the dialog as a plain child. From here on the window owns the dialog and deletes
        // it with itself.
        dialog_->setParent(window, dialog_->windowFlags() | Qt::Dialog);
        dialog_->setWindowModality(Qt::WindowModal);
    } else {
        dialog_->setWindowModality(Qt::ApplicationModal);
    }
    // At least 720 by 600: a hint of 500 by 640 opens as 720 by 640.
    dialog_->resize(dialog_->sizeHint().expandedTo(QSize(720, 600)));
    dialog_->open();
}

void ExportSavePanel::chosen(const std::string& typed) {
    std::string destination = typed;
    // The allowed type's extension goes on the name, as a platform save panel does; otherwise bytes of one
    // type could replace a file of any other.
    if (!allowedContentTypes_.empty()) {
        // For image/png the suffix is png. A type the database does not know, or one without a
        // suffix, leaves the name as typed.
        const QMimeType type =
            QMimeDatabase().mimeTypeForName(QString::fromStdString(allowedContentTypes_[0]));
        if (type.isValid() && !type.preferredSuffix().isEmpty())
            destination = ExportDestinationRules::withFormatExtension(destination,
                                                                      type.preferredSuffix().toStdString());
    }
    if (delegate_ != nullptr) {
        // The delegate sees the path with its extension settled. A refusal returns with url_ still
        // empty and the dialog open, so the user can change the settings and save again.
        const std::expected<void, ExportSavePanelRefusal> verdict = delegate_->validate(destination);
        if (!verdict) {
            auto* alert = new QMessageBox(QMessageBox::Warning, QString(),
                                          QString::fromStdString(verdict.error().localizedDescription),
                                          QMessageBox::Ok, dialog_);
            alert->setObjectName("export.refusal");
            alert->setInformativeText(QString::fromStdString(verdict.error().localizedRecoverySuggestion));
            alert->setAttribute(Qt::WA_DeleteOnClose);
            alert->setWindowModality(Qt::WindowModal);
            alert->open();
            return;
        }
    }
    const QFileInfo existing(QString::fromStdString(destination));
    // exists() follows symbolic links and is false when the target is missing, so isSymLink()
    // brings that case to the prompt as well.
    if (!existing.exists() && !existing.isSymLink()) {
        finish(destination);
        return;
    }
    auto* prompt =
        new QMessageBox(QMessageBox::Warning, QString(),
                        QString("“%1” already exists. Do you want to replace it?").arg(existing.fileName()),
                        QMessageBox::NoButton, dialog_);
    prompt->setObjectName("export.replace");
    prompt->setInformativeText("Replacing it will overwrite its current contents.");
    QPushButton* replace = prompt->addButton("Replace", QMessageBox::DestructiveRole);
    // Cancel is the default so that a stray Return does not overwrite the file.
    prompt->setDefaultButton(prompt->addButton(QMessageBox::Cancel));
    prompt->setAttribute(Qt::WA_DeleteOnClose);
    prompt->setWindowModality(Qt::WindowModal);
    // The prompt does not block, so the lambda keeps its own copy of destination. Any button but
    // Replace leaves the dialog open with nothing chosen.
    QObject::connect(prompt, &QMessageBox::buttonClicked, dialog_,
                     [this, replace, destination](QAbstractButton* clicked) {
                         if (clicked == replace)
                             finish(destination);
                     });
    prompt->open();
}

// url_ is set first because done() emits finished synchronously and the completion may read url()
// from there. Calling accept() instead would send the name through the browser again.
void ExportSavePanel::finish(const std::string& destination) {
    url_ = destination;
    dialog_->done(QDialog::Accepted);
}

// May run for finished and again when the dialog is destroyed; emptying completion_ before the
// call makes the second pass do nothing.
void ExportSavePanel::ended(bool confirmed) {
    // The completion may release this panel: nothing of it is touched afterwards.
    if (std::function<void(bool)> completion = std::exchange(completion_, {}))
        completion(confirmed);
}

std::shared_ptr<ExportSavePanelSurface> makeSystemSavePanel() {
    return std::make_shared<ExportSavePanel>();
}

} // namespace vantiro
