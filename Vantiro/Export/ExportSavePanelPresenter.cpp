/*
 * Ties an export sheet's model to a save panel for one session. present() builds the panel, fills
 * it from the model and opens it; while it is open, the model's changes go through
 * refreshActivePanel() to refreshPanel(), and validate() answers when the user confirms. The
 * panel's completion ends the session with clearActiveSession() and then reports the path, or
 * nothing on cancel.
 */
#include "Vantiro/Export/ExportSavePanelPresenter.hpp"

#include "Vantiro/Document/MainThread.hpp"
#include "Vantiro/Export/ExportAccessoryView.hpp"
#include "Vantiro/Export/ExportFileNames.hpp"
#include "Vantiro/Export/ExportMessages.hpp"
#include "Vantiro/Export/ExportSavePanel.hpp"

#include <QMimeDatabase>
#include <QPointer>
#include <QWidget>

namespace vantiro {

namespace {

// The document's name in the window's title: what precedes Qt's modified-marker placeholder, after which
// the window names the application.
std::string shownTitle(const QWidget* window) {
    // "Plan[*] - App" gives "Plan"; a title without the marker is taken whole.
    if (window == nullptr)
        return {};
    const QString title = window->windowTitle();
    const qsizetype marker = title.indexOf("[*]");
    return (marker < 0 ? title : title.left(marker)).toStdString();
}

} // namespace

// Tries the identifier first and returns the database's canonical name even for an alias. Failing
// that, the extension is matched through a made-up name, so png asks about export.png;
// MatchExtension reads only the name and needs no such file.
std::string exportContentType(const ExportFormatDescriptor& descriptor) {
    const QMimeDatabase types;
    if (const QMimeType known =
            types.mimeTypeForName(QString::fromStdString(descriptor.contentTypeIdentifier));
        known.isValid())
        return known.name().toStdString();
    if (!descriptor.filenameExtension.empty()) {
        const QMimeType byName = types.mimeTypeForFile(
            QString::fromStdString("export." + descriptor.filenameExtension), QMimeDatabase::MatchExtension);
        if (byName.isValid())
            return byName.name().toStdString();
    }
    return "application/octet-stream";
}

ExportSavePanelPresenter::ExportSavePanelPresenter(PanelFactory makePanel, AccessoryFactory makeAccessory,
                                                   QObject* parent)
    : QObject(parent), makePanel_(std::move(makePanel)), makeAccessory_(std::move(makeAccessory)) {}

std::unique_ptr<ExportSavePanelPresenter> ExportSavePanelPresenter::live(QObject* parent) {
    return std::make_unique<ExportSavePanelPresenter>(makeSystemSavePanel, makeExportAccessoryView, parent);
}

ExportSavePanelPresenter::~ExportSavePanelPresenter() {
    // A dialog still open outlives its presenter: it must not ask it anything more.
    if (activePanel_ && activePanel_->delegate() == this)
        activePanel_->setDelegate(nullptr);
}

void ExportSavePanelPresenter::present(std::shared_ptr<ExportSheetModel> model, QWidget* window,
                                       std::function<void(std::optional<std::string>)> completion) {
    MainThread::require("ExportSavePanelPresenter::present");
    const std::string title = shownTitle(window);
    std::shared_ptr<ExportSavePanelSurface> panel = makePanel_();
    panel->setCanCreateDirectories(true);
    panel->setNameFieldStringValue(
        ExportFileNames::defaultExportFileName(title, model->currentDescriptor().filenameExtension));
    panel->setAccessoryView(makeAccessory_(model));
    panel->setDelegate(this);
    activeModel_ = model;
    activePanel_ = panel;
    // Done before begin(), so the dialog opens with its type, name and Save state already set.
    refreshPanel(*model, *panel);
    // Ends the watch on an earlier sheet, whose changes would otherwise go on refreshing the new
    // panel.
    disconnect(modelObservation_);
    modelObservation_ =
        connect(model.get(), &ExportSheetModel::changed, this, &ExportSavePanelPresenter::refreshActivePanel);
    // The panel stores this lambda and the lambda holds the panel, so the panel lives until it
    // gives the completion up, and url() stays readable after clearActiveSession() drops the
    // presenter's reference. The presenter is held weakly as it may be gone by then; the caller's
    // completion still runs and must not be empty.
    panel->begin(window, [weak = QPointer<ExportSavePanelPresenter>(this), panel,
                          completion = std::move(completion)](bool confirmed) {
        if (weak)
            weak->clearActiveSession();
        std::optional<std::string> destination = confirmed ? panel->url() : std::nullopt;
        completion(std::move(destination));
    });
}

void ExportSavePanelPresenter::refreshPanel(const ExportSheetModel& model, ExportSavePanelSurface& panel) {
    const ExportFormatDescriptor& descriptor = model.currentDescriptor();
    const std::vector<std::string> allowed{exportContentType(descriptor)};
    // Setting the types makes the panel rebuild its filters, so it is done only when the format's
    // type differs.
    if (panel.allowedContentTypes() != allowed)
        panel.setAllowedContentTypes(allowed);
    panel.setNameFieldStringValue(ExportFileNames::adjustedExportFileName(
        panel.nameFieldStringValue(), descriptor.filenameExtension, model.registry()));
    panel.setDefaultButtonEnabled(model.validation().isReady());
}

void ExportSavePanelPresenter::refreshActivePanel() {
    if (activeModel_ && activePanel_)
        refreshPanel(*activeModel_, *activePanel_);
}

void ExportSavePanelPresenter::clearActiveSession() {
    disconnect(modelObservation_);
    activeModel_.reset();
    activePanel_.reset();
}

// Judges the settings, not the path, and asks the model afresh at the moment of confirming.
// Without an active session nothing is refused.
std::expected<void, ExportSavePanelRefusal> ExportSavePanelPresenter::validate(const std::string&) {
    MainThread::require("ExportSavePanelPresenter::validate");
    if (!activeModel_)
        return {};
    const ExportSheetModel::Validation validation = activeModel_->validation();
    if (validation.isReady())
        return {};
    // Not ready without a failure means the result is still being worked out, so the refusal says
    // that instead.
    const ExportFailure* failure = validation.failure();
    return std::unexpected(
        ExportSavePanelRefusal{refusalDescription, failure ? ExportMessages::sheetStatusText(*failure)
                                                           : ExportMessages::calculatingText});
}

} // namespace vantiro
