/*
 * Takes one export at a time through choosing a destination, running the job and reporting the
 * result. presentExport gives one sheet model to both the presenter and the background
 * preparation, which may answer in either order. A chosen destination leads to startExport, whose
 * job posts its outcome back to finishExport; a cancelled one returns to idle. State, attempt
 * number and last folder are touched on the main thread, and background work reaches them by
 * posting there with the number it started under.
 */
#include "Vantiro/Export/ExportController.hpp"

#include "DrawExport/Telemetry/ExportTelemetry.hpp"
#include "Platform/Log/Logger.hpp"
#include "Vantiro/Document/MainThread.hpp"
#include "Vantiro/Export/ExportDestinationRules.hpp"

#include <QDir>
#include <QStandardPaths>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <system_error>

namespace vantiro {

namespace {

const Log::Logger& exportLogger() {
    static const Log::Logger logger("com.vantiro.mac.app", "export");
    return logger;
}

std::string_view failureName(ExportFailure::Kind kind) {
    using Kind = ExportFailure::Kind;
    // There is no default case, so a compiler can warn about a kind without a name; the return
    // after the switch covers values outside the enum.
    switch (kind) {
    case Kind::invalidOptions:
        return "invalidOptions";
    case Kind::preparationPending:
        return "preparationPending";
    case Kind::invalidSetting:
        return "invalidSetting";
    case Kind::noExportableContent:
        return "noExportableContent";
    case Kind::invalidBounds:
        return "invalidBounds";
    case Kind::dimensionLimitExceeded:
        return "dimensionLimitExceeded";
    case Kind::bitmapMemoryLimitExceeded:
        return "bitmapMemoryLimitExceeded";
    case Kind::allocationFailed:
        return "allocationFailed";
    case Kind::renderFailed:
        return "renderFailed";
    case Kind::encodingFailed:
        return "encodingFailed";
    case Kind::destinationWriteFailed:
        return "destinationWriteFailed";
    }
    return "unknown";
}

} // namespace

// Either return fills one alternative of the variant, so one of report() and failure() is null and
// the other is not.
ExportController::Outcome ExportController::Outcome::of(std::expected<ExportReport, ExportJobError> result) {
    if (result)
        return {std::move(*result)};
    return {result.error().failure()};
}

ExportController::ExportController(ExportContentSource content, SharedExportPreferencesStore& preferences,
                                   const ExportFormatRegistry& registry,
                                   ExportDestinationPresenter& presenter, ExportRuntime runtime,
                                   ExportMessages messages, BackgroundStart background)
    : content_(std::move(content)), preferences_(&preferences), registry_(&registry), presenter_(&presenter),
      runtime_(std::move(runtime)), messages_(std::move(messages)), background_(std::move(background)) {}

ExportController::~ExportController() = default;

bool ExportController::isExportAvailable() const {
    return state_ == State::idle;
}

bool ExportController::isSelectionAvailable(const SceneSnapshot& snapshot,
                                            const std::unordered_set<ElementID>& selectedIDs) {
    if (selectedIDs.empty())
        return false;
    // Selected ids alone are not enough. With two ids, one of a deleted element and one absent
    // from the snapshot, the answer is false; a single live match makes it true.
    for (const Element& element : snapshot.elements)
        if (!element.common().isDeleted && selectedIDs.contains(element.common().id))
            return true;
    return false;
}

void ExportController::setState(State state) {
    if (state_ == state)
        return;
    // Stored before the signal, so that slots asking state() or isExportAvailable() see the new
    // value.
    state_ = state;
    emit stateChanged(state);
}

void ExportController::nextInvocation() {
    // Overflowing a signed number is undefined, and a reused number could let a stale result pass
    // as current, so the program stops instead.
    if (invocation_ == std::numeric_limits<std::int64_t>::max()) {
        std::fprintf(stderr, "fatal: export attempt number overflow\n");
        std::abort();
    }
    ++invocation_;
}

std::string ExportController::initialFolder() const {
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    return ExportDestinationRules::initialFolder(
        ExportDestinationRules::ExportFolderCandidates{
            .windowLastExportFolder = lastExportFolder_,
            .documentFile = content_.documentFile ? content_.documentFile() : std::nullopt,
            .programLastExportFolder = preferences_->lastExportFolder(),
            .picturesFolder =
                pictures.isEmpty() ? std::nullopt : std::optional<std::string>(pictures.toStdString()),
            .homeFolder = QDir::homePath().toStdString(),
        },
        [](const std::string& folder) {
            // With an error_code the query answers false for a missing or unreadable path instead
            // of throwing, and the next candidate is tried.
            std::error_code error;
            return std::filesystem::is_directory(folder, error);
        });
}

void ExportController::inBackground(std::function<void()> work) {
    background_(std::move(work));
}

void ExportController::presentExport() {
    MainThread::require("ExportController::presentExport");
    // A repeated command is ignored while a sheet is open or a job is running.
    if (state_ != State::idle)
        return;
    // Both are read before the sheet appears, so edits made while it is open do not reach this
    // export. A missing provider counts as an empty scene or no selection.
    SceneSnapshot snapshot = content_.snapshot ? content_.snapshot() : SceneSnapshot{};
    std::unordered_set<ElementID> selectedIDs =
        content_.selectedIDs ? content_.selectedIDs() : std::unordered_set<ElementID>{};
    const ExportPreferences remembered = preferences_->exportPreferences();
    const bool selectionAvailable = isSelectionAvailable(snapshot, selectedIDs);
    auto model = std::make_shared<ExportSheetModel>(*registry_, selectionAvailable, remembered, QLocale());

    nextInvocation();
    // Captured before present(), because a completion called from inside it may already cancel. If
    // attempt 1 is cancelled there, invocation_ moves to 2 and the preparation started below,
    // still carrying 1, is dropped.
    const std::int64_t attempt = invocation_;
    setState(State::choosingDestination);

    presenter_->present(
        model, window_.data(), initialFolder(),
        [weak = QPointer<ExportController>(this), model](std::optional<std::string> destination) {
            if (weak)
                weak->handleDestination(destination, model);
        });

    // The sheet is a QObject of the main thread: the background holds it only weakly, so that it is never
    // destroyed there. While the attempt is current the presenter's completion keeps it.
    inBackground([request = ExportPreparationRequest{std::move(snapshot), std::move(selectedIDs), nullptr},
                  prepare = runtime_.preparation.prepare, weak = QPointer<ExportController>(this),
                  sheet = std::weak_ptr<ExportSheetModel>(model), attempt] {
        PreparedExportSource source = prepare(request);
        // The controller is looked up again on the main thread, and may be gone.
        MainThread::post([weak, sheet, attempt, source = std::move(source)]() mutable {
            const std::shared_ptr<ExportSheetModel> model = sheet.lock();
            if (!weak || weak->invocation_ != attempt || !model)
                return;
            model->setPreparation(std::move(source));
            // Whatever setPreparation sets off may have destroyed the controller, so the pointer
            // is tested again before the signal.
            if (weak)
                emit weak->preparationFinished();
        });
    });
}

void ExportController::handleDestination(const std::optional<std::string>& destination,
                                         const std::shared_ptr<ExportSheetModel>& model) {
    MainThread::require("ExportController::handleDestination");
    if (destination)
        startExport(*destination, *model);
    else
        resetToIdle();
}

void ExportController::resetToIdle() {
    // A new number makes a preparation still running for the cancelled sheet stale. It is taken
    // before the state changes: a slot that starts another export on becoming idle would otherwise
    // have its fresh number overtaken here, and its results dropped.
    nextInvocation();
    setState(State::idle);
}

void ExportController::startExport(const std::string& chosen, const ExportSheetModel& model) {
    std::expected<ExportSheetConfirmation, ExportFailure> confirmation = model.confirm();
    if (!confirmation) {
        // Idle is set before the failure is reported, so that handlers of exportFinished find
        // export available again.
        setState(State::idle);
        reportFailure(confirmation.error());
        return;
    }
    // The dialog puts the extension on before it asks about replacing a file; both rules are held here so
    // that no presenter can hand over the document itself or a name of another type.
    const std::string destination =
        ExportDestinationRules::withFormatExtension(chosen, model.currentDescriptor().filenameExtension);
    // Asked for now and not when the sheet opened, since the document may have been saved
    // elsewhere in the meantime.
    const std::optional<std::string> documentFile =
        content_.documentFile ? content_.documentFile() : std::nullopt;
    // Tested on the final name, because adding the extension can itself produce the document's
    // path.
    if (ExportDestinationRules::isDocumentFile(destination, documentFile)) {
        setState(State::idle);
        reportFailure(ExportFailure::of(ExportFailure::Kind::destinationWriteFailed));
        return;
    }
    setState(State::exporting);
    const std::int64_t attempt = invocation_;
    // Const and shared, so the job and the result posted back can both read one confirmation
    // without copying it.
    auto confirmed = std::make_shared<const ExportSheetConfirmation>(std::move(*confirmation));
    // The runner is captured by value, so the job needs nothing from the controller. If the
    // controller goes first, the file is still written and only the outcome is dropped.
    inBackground([confirmed, destination, run = runtime_.job.run, weak = QPointer<ExportController>(this),
                  attempt] {
        // Without a runner the job gets an empty error, which takes the same route through
        // Outcome::of as a real one.
        Outcome outcome =
            Outcome::of(run ? run(confirmed->job, destination) : std::unexpected(ExportJobError{std::any()}));
        MainThread::post([weak, confirmed, destination, attempt, outcome = std::move(outcome)] {
            if (weak)
                weak->finishExport(outcome, *confirmed, destination, attempt);
        });
    });
}

void ExportController::finishExport(const Outcome& outcome, const ExportSheetConfirmation& confirmation,
                                    const std::string& destination, std::int64_t invocation) {
    MainThread::require("ExportController::finishExport");
    if (invocation != invocation_)
        return;
    setState(State::idle);
    if (const ExportFailure* failure = outcome.failure()) {
        reportFailure(*failure);
        return;
    }
    const ExportReport& report = *outcome.report();
    // Reached only on success, so a failed or cancelled export leaves the remembered choices and
    // folders as they were.
    preferences_->update(rememberedPreferences(confirmation));
    // Kept twice: initialFolder tries this window's own folder first and falls back on the store's
    // for a window that has not exported yet.
    lastExportFolder_ = ExportDestinationRules::folderOf(destination);
    preferences_->setLastExportFolder(*lastExportFolder_);
    const std::string completion = ExportTelemetry::completionMessage(report);
    exportLogger().debug("{}", {Log::Word::named(completion)});
    if (report.hasNotices() && messages_.presentNotices)
        messages_.presentNotices(report, window_.data());
    emit exportFinished(std::nullopt);
}

ExportPreferences ExportController::rememberedPreferences(const ExportSheetConfirmation& confirmation) const {
    // Starts from the store's present values and not from those the sheet opened with, so changes
    // saved during the export survive. Only the confirmed format's settings are replaced; entries
    // of other formats stay.
    ExportPreferences preferences = preferences_->exportPreferences();
    preferences.padding = confirmation.common.padding;
    preferences.background = confirmation.common.background;
    preferences.lastFormat = confirmation.formatID;
    preferences.formatSettings.insert_or_assign(confirmation.formatID, confirmation.settings);
    return preferences;
}

void ExportController::reportFailure(const ExportFailure& failure) {
    exportLogger().error("export failed category={}", {Log::Word::named(failureName(failure.kind))});
    // The alert comes before the signal, so one that blocks until dismissed also delays
    // exportFinished.
    if (messages_.presentFailure)
        messages_.presentFailure(failure, window_.data());
    emit exportFinished(failure);
}

} // namespace vantiro
