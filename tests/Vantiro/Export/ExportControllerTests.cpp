/*
 * Drives ExportController without a real dialog: a scripted presenter keeps the sheet models and
 * the completion it is handed, and a held queue keeps background work until the test runs it. An
 * export goes through presentExport, runBackground for the preparation, edits on the newest model,
 * finish with a destination or nullopt, and runBackground again for the job. Outcomes collect in
 * the fixture's vectors, filled by the message callbacks and the controller's signals. The last
 * test uses a real worker instead and therefore has to spin the event loop.
 */
#include "tests/Vantiro/Export/ExportAppTestSupport.hpp"
#include "tests/Vantiro/VantiroTestSupport.hpp"

#include "DrawExport/PNG/PNGExportBackend.hpp"
#include "Vantiro/Document/MainThread.hpp"
#include "Vantiro/Export/ExportController.hpp"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <atomic>
#include <fstream>

using namespace vantiro;

namespace {

// Plays the part of the dialog: present returns at once, and the test answers later through
// finish. There is room for one completion, so a second present before finish would replace the
// first.
struct ScriptedPresenter final : ExportDestinationPresenter {
    std::vector<std::shared_ptr<ExportSheetModel>> models;
    std::function<void(std::optional<std::string>)> completion;

    void present(std::shared_ptr<ExportSheetModel> model, QWidget*,
                 std::function<void(std::optional<std::string>)> done) override {
        models.push_back(std::move(model));
        completion = std::move(done);
    }
    void finish(std::optional<std::string> destination) {
        // The completion is moved out before it runs, so the member is already empty if the call
        // leads to another present. With no present outstanding this would call an empty function,
        // which throws.
        std::exchange(completion, {})(std::move(destination));
    }
};

// The controller is declared last and so is destroyed first, before the presenter, preferences and
// queue it was built with. The callbacks capture this, so a fixture has to stay where it was
// constructed.
struct ControllerFixture {
    ExportAppTest::HeldBackground background;
    ScriptedPresenter presenter;
    SharedExportPreferencesStore preferences{ExportPreferencesBackend::inert(),
                                             ExportFormatRegistry::standard()};
    std::vector<ExportFailure> failures;
    std::vector<ExportReport> notices;
    // An empty optional stands for an export that succeeded; a cancelled dialog adds no entry.
    std::vector<std::optional<ExportFailure>> finished;
    int preparations = 0;
    // Read through the content source's callbacks when the controller asks, so a test may change
    // the selection and the document file after construction.
    std::unordered_set<ElementID> selection;
    std::optional<std::string> documentFile;
    std::unique_ptr<ExportController> controller;

    explicit ControllerFixture(ExportJobRunner job = ExportJobRunner::live()) {
        ExportAppTest::prepareApplication();
        ExportRuntime runtime = ExportRuntime::live(nullptr);
        // The job runner alone is replaced. Preparation stays live, so the drawing is really
        // prepared even when a test scripts the job's outcome.
        runtime.job = std::move(job);
        controller = std::make_unique<ExportController>(
            ExportContentSource{[] { return ExportAppTest::smallDrawing(); }, [this] { return selection; },
                                [this] { return documentFile; }},
            preferences, ExportFormatRegistry::standard(), presenter, std::move(runtime),
            ExportMessages{[this](const ExportFailure& f, QWidget*) { failures.push_back(f); },
                           [this](const ExportReport& r, QWidget*) { notices.push_back(r); }},
            background.start());
        QObject::connect(controller.get(), &ExportController::preparationFinished,
                         [this] { ++preparations; });
        QObject::connect(controller.get(), &ExportController::exportFinished,
                         [this](const std::optional<ExportFailure>& f) { finished.push_back(f); });
    }
    // Runs the oldest held work, then delivers what it posted to the main thread; without the
    // second step the controller would not have the result yet. The queue must not be empty, as
    // runNext takes its front element.
    void runBackground() {
        background.runNext();
        ExportAppTest::deliverQueuedCalls();
    }
};

TEST(ExportController, AStalePreparationIsDropped) {
    ControllerFixture fixture;
    ExportController& controller = *fixture.controller;
    controller.presentExport();
    EXPECT_EQ(controller.state(), ExportController::State::choosingDestination);
    EXPECT_FALSE(controller.isExportAvailable());
    controller.presentExport(); // ignored while the dialog is open
    ASSERT_EQ(fixture.presenter.models.size(), 1u);

    fixture.presenter.finish(std::nullopt); // cancelled while the drawing is being prepared
    EXPECT_EQ(controller.state(), ExportController::State::idle);
    controller.presentExport();
    ASSERT_EQ(fixture.presenter.models.size(), 2u);
    // Cancelling does not take the first preparation out of the queue, so both wait here, the
    // older one in front.
    ASSERT_EQ(fixture.background.pending.size(), 2u);

    fixture.runBackground(); // the first attempt's preparation
    // The late result reaches neither the cancelled sheet nor the one now open, and no signal
    // announces it.
    EXPECT_FALSE(fixture.presenter.models[0]->preparation().has_value());
    EXPECT_FALSE(fixture.presenter.models[1]->preparation().has_value());
    EXPECT_EQ(fixture.preparations, 0);
    fixture.runBackground();
    EXPECT_TRUE(fixture.presenter.models[1]->preparation().has_value());
    EXPECT_EQ(fixture.preparations, 1);
    EXPECT_EQ(fixture.presenter.models[1]->scope(), ExportContentScope::entireDrawing);
}

TEST(ExportController, ExportsWithTheFormatsExtensionAndRemembersTheChoices) {
    ControllerFixture fixture;
    ExportController& controller = *fixture.controller;
    const VantiroTest::TemporaryFolder folder;
    // Set before presentExport, because the sheet picks its scope from the selection when it
    // opens.
    fixture.selection = {*ElementID::fromRawValue("box")};
    controller.presentExport();
    const std::shared_ptr<ExportSheetModel> model = fixture.presenter.models.at(0);
    EXPECT_EQ(model->scope(), ExportContentScope::selection);
    fixture.runBackground();
    model->setFormatID(PNGExportBackend::formatID());
    model->setPaddingText("4");
    model->setField(ExportSettingField::scale(false, 1, ""), PNGExportBackend::scaleSettingID());

    // The name comes without an extension; the PNG format chosen above turns it into Plan.png.
    fixture.presenter.finish((folder.path() / "Plan").string());
    EXPECT_EQ(controller.state(), ExportController::State::exporting);
    controller.presentExport(); // ignored while the job runs
    EXPECT_EQ(fixture.presenter.models.size(), 1u);
    // The preparation has already left the queue, so this runs the export job.
    fixture.runBackground();
    EXPECT_EQ(controller.state(), ExportController::State::idle);
    EXPECT_TRUE(std::filesystem::exists(folder.path() / "Plan.png"));
    EXPECT_EQ(fixture.finished, (std::vector<std::optional<ExportFailure>>{std::nullopt}));
    EXPECT_TRUE(fixture.failures.empty());

    // The choices are stored as values, not as the text typed: "4" comes back as the number 4, and
    // the scale field as number(1).
    const ExportPreferences& remembered = fixture.preferences.exportPreferences();
    EXPECT_EQ(remembered.padding, 4);
    EXPECT_EQ(remembered.lastFormat, PNGExportBackend::formatID());
    EXPECT_EQ(
        remembered.formatSettings.at(PNGExportBackend::formatID()).at(PNGExportBackend::scaleSettingID()),
        ExportSettingValue::number(1));
    // The next sheet starts from them, the scope from the selection of its own moment.
    fixture.selection.clear();
    controller.presentExport();
    const std::shared_ptr<ExportSheetModel> next = fixture.presenter.models.at(1);
    EXPECT_EQ(next->paddingText(), "4");
    EXPECT_EQ(next->formatID(), PNGExportBackend::formatID());
    EXPECT_EQ(next->scope(), ExportContentScope::entireDrawing);
}

// These exports are refused inside finish itself: no job is queued, the state is idle again at
// once, and the preferences stay at their defaults.
TEST(ExportController, RefusesTheDocumentsOwnFileAndReportsFailures) {
    const VantiroTest::TemporaryFolder folder;
    const std::filesystem::path document = folder.path() / "Plan.png";
    // Twelve bytes of text; the size check at the end relies on that number to show that the
    // document was not overwritten.
    std::ofstream(document) << "the document";
    struct Case {
        const char* label;
        const char* padding;
        std::string destination;
        ExportFailure failure;
    };
    // In the second case "Plan" becomes "Plan.png" through the chosen format, so it names the
    // document only once the extension is added. The comparison has to use that final path. The
    // third destination is free, so the padding alone causes its refusal.
    const Case cases[] = {
        {"the document itself", "16", document.string(),
         ExportFailure::of(ExportFailure::Kind::destinationWriteFailed)},
        {"the document without its extension", "16", (folder.path() / "Plan").string(),
         ExportFailure::of(ExportFailure::Kind::destinationWriteFailed)},
        {"an unusable padding", "-1", (folder.path() / "Other.png").string(),
         ExportFailure::of(ExportFailure::Kind::invalidOptions)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ControllerFixture fixture;
        fixture.documentFile = document.string();
        fixture.controller->presentExport();
        fixture.runBackground();
        fixture.presenter.models.at(0)->setFormatID(PNGExportBackend::formatID());
        fixture.presenter.models.at(0)->setPaddingText(c.padding);
        fixture.presenter.finish(c.destination);
        EXPECT_EQ(fixture.controller->state(), ExportController::State::idle);
        // One failure is reported along two ways, once to the message callback and once with the
        // signal, and exactly one entry is expected in both.
        EXPECT_EQ(fixture.failures, std::vector<ExportFailure>{c.failure});
        EXPECT_EQ(fixture.finished, (std::vector<std::optional<ExportFailure>>{c.failure}));
        EXPECT_TRUE(fixture.background.pending.empty());
        EXPECT_EQ(fixture.preferences.exportPreferences(),
                  ExportPreferences::defaults(ExportFormatRegistry::standard()));
    }
    EXPECT_EQ(std::filesystem::file_size(document), 12u);
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "Other.png"));
}

TEST(ExportController, NoticesFollowTheRememberedChoicesAndAReleasedControllerHearsNothing) {
    // Declared before the fixture because the job captures it by reference.
    ExportReport withNotices;
    withNotices.notices = {ExportNotice::omittedElements(1)};
    // This job ignores its arguments and returns the report without writing, so the folder in the
    // destinations below need not exist.
    ControllerFixture fixture(ExportJobRunner{[&](const ExportJob&, const std::string&) {
        return std::expected<ExportReport, ExportJobError>(withNotices);
    }});
    fixture.controller->presentExport();
    fixture.runBackground();
    fixture.presenter.models.at(0)->setPaddingText("2");
    // The check runs inside the signal, since one made after runBackground could not tell whether
    // the padding was stored before or after the export was announced.
    QObject::connect(fixture.controller.get(), &ExportController::exportFinished,
                     [&](const std::optional<ExportFailure>&) {
                         EXPECT_EQ(fixture.preferences.exportPreferences().padding,
                                   2); // remembered before the alert
                     });
    fixture.presenter.finish("/nowhere/Plan.svg");
    fixture.runBackground();
    EXPECT_EQ(fixture.notices, std::vector<ExportReport>{withNotices});
    EXPECT_EQ(fixture.finished.size(), 1u);

    // A job still running when its window's controller goes: it completes, its outcome is dropped.
    fixture.controller->presentExport();
    fixture.runBackground();
    fixture.presenter.finish("/nowhere/Plan.svg");
    fixture.controller.reset();
    // The held job outlives the controller. Both counts stay at 1, left from the first export, so
    // nothing was delivered for the second.
    fixture.runBackground();
    EXPECT_EQ(fixture.notices.size(), 1u);
    EXPECT_EQ(fixture.finished.size(), 1u);
}

} // namespace

namespace {

TEST(ExportController, ItsOwnWorkerPreparesOffTheMainThread) {
    ExportAppTest::prepareApplication();
    ScriptedPresenter presenter;
    SharedExportPreferencesStore preferences{ExportPreferencesBackend::inert(),
                                             ExportFormatRegistry::standard()};
    // Atomic because the worker writes it and the main thread reads it.
    std::atomic<bool> preparedElsewhere = false;
    ExportRuntime runtime = ExportRuntime::live(nullptr);
    // The capture copies the live function before the assignment replaces it, so the wrapper calls
    // the original and not itself.
    runtime.preparation.prepare =
        [&, live = runtime.preparation.prepare](const ExportPreparationRequest& request) {
            preparedElsewhere = !MainThread::isCurrent();
            return live(request);
        };
    // The selection and document file callbacks are left empty here, and the sheet still has to
    // end up ready.
    ExportController controller(ExportContentSource{[] { return ExportAppTest::smallDrawing(); }, {}, {}},
                                preferences, ExportFormatRegistry::standard(), presenter, std::move(runtime),
                                ExportMessages{}, VantiroTest::offMainThread());
    bool prepared = false;
    QObject::connect(&controller, &ExportController::preparationFinished, [&] { prepared = true; });
    controller.presentExport();
    // Waits for the worker; the test's own time limit ends a hang.
    while (!prepared)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    EXPECT_TRUE(preparedElsewhere);
    EXPECT_TRUE(presenter.models.at(0)->validation().isReady());
}

} // namespace
