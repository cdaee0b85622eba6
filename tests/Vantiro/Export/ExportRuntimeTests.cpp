/*
 * Runs export jobs from the sheet's choices to the file on disk and checks the bytes, the returned
 * errors and the log. A model is given options and a preparation, confirm() turns it into a job,
 * and the runner writes that job's output to a destination. Jobs come in two forms, one returning
 * a finished artifact and one handing over its bytes in pieces, and both must leave no file behind
 * on failure. The logging tests install a scoped sink before the first run, so that its records
 * can be read back afterwards.
 */
#include "tests/Vantiro/Export/ExportAppTestSupport.hpp"
#include "tests/Vantiro/VantiroTestSupport.hpp"

#include "DrawExport/PNG/PNGExportBackend.hpp"
#include "DrawExport/SVG/SVGExportBackend.hpp"
#include "DrawExport/Telemetry/ExportTelemetry.hpp"
#include "Platform/Log/LogSink.hpp"
#include "Platform/Log/TestSink.hpp"
#include "Vantiro/Export/ExportController.hpp"
#include "Vantiro/Export/ExportMessages.hpp"
#include "Vantiro/Export/ExportNumberFormat.hpp"
#include "Vantiro/Export/ExportRuntime.hpp"
#include "Vantiro/Export/ExportSheetModel.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>
#include <sstream>

using namespace vantiro;

namespace {

// Binary mode keeps the bytes unchanged on platforms that translate line endings. A file that
// cannot be opened gives an empty string, not an error.
std::string runtimeFileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

TEST(ExportJobRunner, WritesTheBytesTheEngineWritesForTheSameOptions) {
    ExportAppTest::prepareApplication();
    // Declared before the registry and the runtime, which take its address, so it is destroyed
    // after them.
    Executor executor(4);
    const ExportFormatRegistry registry = ExportFormatRegistry::standard(&executor);
    const SceneSnapshot snapshot = ExportAppTest::smallDrawing();
    const VantiroTest::TemporaryFolder folder;
    // A row states the same choice twice: field is what the user sets in the sheet, engineValue is
    // what the engine is given directly.
    struct Case {
        const char* label;
        ExportFormatID format;
        const char* padding;
        ExportBackgroundMode background;
        ExportSettingField field;
        ExportSettingID setting;
        ExportSettingDraftValue engineValue;
    };
    // In the first row the scale is marked custom, so the text "1.5" counts and the 2 beside it
    // does not; the engine side therefore gets 1.5. In the second row the scale is not custom, so
    // the 1 counts and the text stays empty.
    const Case cases[] = {
        {"PNG at a custom scale, transparent", PNGExportBackend::formatID(), "8",
         ExportBackgroundMode::transparent, ExportSettingField::scale(true, 2, "1.5"),
         PNGExportBackend::scaleSettingID(), ExportSettingDraftValue::number(1.5)},
        {"PNG at scale 1", PNGExportBackend::formatID(), "16", ExportBackgroundMode::document,
         ExportSettingField::scale(false, 1, ""), PNGExportBackend::scaleSettingID(),
         ExportSettingDraftValue::number(1)},
        {"SVG without fonts", ExportFormatID{"svg"}, "4", ExportBackgroundMode::transparent,
         ExportSettingField::boolean(false), SVGExportBackend::embedFontsSettingID(),
         ExportSettingDraftValue::boolean(false)},
        {"SVG with fonts", ExportFormatID{"svg"}, "16", ExportBackgroundMode::document,
         ExportSettingField::boolean(true), SVGExportBackend::embedFontsSettingID(),
         ExportSettingDraftValue::boolean(true)},
    };
    const ExportRuntime runtime = ExportRuntime::live(&executor);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ExportPreferences preferences = ExportPreferences::defaults(registry);
        preferences.lastFormat = c.format;
        ExportSheetModel model(registry, false, preferences, QLocale(QLocale::English));
        model.setPaddingText(c.padding);
        model.setBackground(c.background);
        model.setField(c.field, c.setting);
        // Has to come before confirm(): without a preparation the sheet is still calculating its
        // size and cannot produce a file.
        model.setPreparation(runtime.preparation.prepare({snapshot, {}, nullptr}));
        auto confirmation = model.confirm();
        ASSERT_TRUE(confirmation.has_value());
        const std::filesystem::path destination =
            folder.path() / ("export." + model.currentDescriptor().filenameExtension);
        const auto report = runtime.job.run(confirmation->job, destination.string());
        ASSERT_TRUE(report.has_value());

        // Builds the expected bytes without the sheet model, from the same snapshot and the
        // padding text parsed again, so a difference points to the path through the sheet and the
        // runner.
        ExportSettingDraft changes;
        changes.setValue(c.engineValue, c.setting);
        const std::string expected = ExportAppTest::commandLineExportBytes(
            snapshot, registry, c.format,
            ExportCommonOptions{ExportContentScope::entireDrawing, *parseExportNumber(c.padding, QLocale()),
                                c.background},
            changes);
        // Without this, an export that failed on both sides could pass, because a file that cannot
        // be read also gives an empty string.
        ASSERT_FALSE(expected.empty());
        // Compared inside EXPECT_TRUE so that a mismatch does not print two whole image files.
        EXPECT_TRUE(runtimeFileBytes(destination) == expected);
        EXPECT_EQ(report->byteCount, static_cast<std::int64_t>(expected.size()));
    }
}

ExportJob jobFailingWith(ExportFailure failure) {
    // The failure is captured by value because the work runs after this function has returned.
    return {PNGExportBackend::formatID(),
            [failure] { return std::expected<ExportArtifact, ExportFailure>(std::unexpected(failure)); }};
}

TEST(ExportJobRunner, FailuresKeepTheirKindAndLeaveNothingBehind) {
    ExportAppTest::prepareApplication();
    const auto sink = std::make_shared<Log::TestSink>();
    const Log::ScopedSink scoped(sink);
    const VantiroTest::TemporaryFolder folder;
    const ExportFailure tooLarge = ExportFailure::of(ExportFailure::Kind::dimensionLimitExceeded);
    // The runner wraps its error, and failure() gives back the engine's own failure with its kind
    // unchanged.
    EXPECT_EQ(ExportJobRunner::live()
                  .run(jobFailingWith(tooLarge), (folder.path() / "a.png").string())
                  .error()
                  .failure(),
              tooLarge);

    const ExportJob fine{PNGExportBackend::formatID(), [] {
                             return std::expected<ExportArtifact, ExportFailure>(ExportArtifact{"bytes", {}});
                         }};
    // The parent folder does not exist and the runner must not create it, so the write ends in
    // ENOENT and the folder check below still finds nothing.
    const std::filesystem::path missing = folder.path() / "missing" / "a.png";
    EXPECT_EQ(ExportJobRunner::live().run(fine, missing.string()).error().failure(),
              ExportFailure::destinationWrite(ENOENT));
    EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
    std::vector<std::string> failures;
    // Keeps just the messages at error level, so other records in the same category do not disturb
    // the comparison. The order follows the two runs: a job that fails by itself is logged as
    // encoding, a refused file as destination-write.
    for (const Log::Record& record : sink->records(ExportTelemetry::subsystem, ExportTelemetry::category))
        if (record.kind == Log::Record::Kind::message && record.level == Log::Level::error)
            failures.push_back(record.message);
    EXPECT_EQ(failures, (std::vector<std::string>{"export failed format=png phase=encoding",
                                                  "export failed format=png phase=destination-write"}));
}

// The system's reason for a refused write reaches the alert under the fixed sentence.
TEST(ExportJobRunner, AWriteTheSystemRefusesSaysWhy) {
    const ExportJob fine{PNGExportBackend::formatID(), [] {
                             return std::expected<ExportArtifact, ExportFailure>(ExportArtifact{"bytes", {}});
                         }};
    // Stands in for the disk and refuses with EACCES, so the path need not exist and the result
    // does not depend on the rights of the user running the test.
    const ExportFileSystem refusing{[](std::string_view, const std::string&) {
        return std::expected<void, Files::WriteError>(
            std::unexpected(Files::WriteError{Files::WriteError::Kind::temporaryFileNotCreated, EACCES}));
    }};
    // Called directly and not through the runner, so the error is a plain ExportFailure with no
    // wrapper to undo.
    const std::expected<ExportReport, ExportFailure> report =
        performExportJob(fine, "/folder/a.png", refusing);
    ASSERT_FALSE(report.has_value());
    EXPECT_EQ(report.error(), ExportFailure::destinationWrite(EACCES));
    EXPECT_EQ(ExportMessages::failureTitle(report.error()), "The file could not be written.");
    EXPECT_EQ(ExportMessages::failureDetailText(report.error()),
              "Any file already at that destination was left unchanged.\nPermission denied");

    // A job that streams its bytes (PNG) says why as well.
    ExportJob streaming{PNGExportBackend::formatID(), nullptr};
    streaming.streamingWork = [](const ExportByteSink& output) -> std::expected<ExportReport, ExportFailure> {
        // The sink reports a refusal only as false, so the job cannot name a cause. The ENOENT
        // expected below has to be added by performExportJob.
        if (!output("bytes"))
            return std::unexpected(ExportFailure::of(ExportFailure::Kind::destinationWriteFailed));
        return ExportReport{};
    };
    EXPECT_EQ(performExportJob(streaming, "/nonexistent-folder/a.png", ExportFileSystem::live()).error(),
              ExportFailure::destinationWrite(ENOENT));
}

// A job that hands its bytes over as it makes them: they reach the destination only when it succeeds, and
// a failure of the job or of the file leaves nothing behind, each logged under its own phase.
TEST(ExportJobRunner, AStreamingJobReplacesTheDestinationOnlyWhenItSucceeds) {
    ExportAppTest::prepareApplication();
    const auto sink = std::make_shared<Log::TestSink>();
    const Log::ScopedSink scoped(sink);
    const VantiroTest::TemporaryFolder folder;
    // The failing variant gives up only after both pieces were accepted, so bytes have already
    // been handed over when the job fails.
    const auto streaming = [](bool succeeds) {
        ExportJob job{PNGExportBackend::formatID(), nullptr};
        job.streamingWork =
            [succeeds](const ExportByteSink& output) -> std::expected<ExportReport, ExportFailure> {
            // The second piece is not offered once the first has been refused.
            if (!output("first ") || !output("second"))
                return std::unexpected(ExportFailure::of(ExportFailure::Kind::destinationWriteFailed));
            if (!succeeds)
                return std::unexpected(ExportFailure::of(ExportFailure::Kind::renderFailed));
            ExportReport report;
            // "first " and "second" are six bytes each.
            report.byteCount = 12;
            return report;
        };
        return job;
    };
    const std::filesystem::path destination = folder.path() / "a.png";
    EXPECT_EQ(ExportJobRunner::live().run(streaming(false), destination.string()).error().failure(),
              ExportFailure::of(ExportFailure::Kind::renderFailed));
    // The pieces had been accepted, yet neither a partial destination nor a temporary file may
    // remain.
    EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
    const std::filesystem::path missing = folder.path() / "missing" / "a.png";
    EXPECT_EQ(ExportJobRunner::live().run(streaming(true), missing.string()).error().failure(),
              ExportFailure::destinationWrite(ENOENT));
    EXPECT_TRUE(std::filesystem::is_empty(folder.path()));

    // Runs last because it leaves a file in the folder, which would break the emptiness checks
    // above. It logs no error, so the list below still has two entries.
    const auto report = ExportJobRunner::live().run(streaming(true), destination.string());
    ASSERT_TRUE(report.has_value());
    EXPECT_EQ(report->byteCount, 12);
    EXPECT_EQ(runtimeFileBytes(destination), "first second");
    std::vector<std::string> failures;
    for (const Log::Record& record : sink->records(ExportTelemetry::subsystem, ExportTelemetry::category))
        if (record.kind == Log::Record::Kind::message && record.level == Log::Level::error)
            failures.push_back(record.message);
    EXPECT_EQ(failures, (std::vector<std::string>{"export failed format=png phase=encoding",
                                                  "export failed format=png phase=destination-write"}));
}

TEST(ExportControllerOutcome, ErrorsOtherThanTheEnginesAreEncodingFailures) {
    // ExportJobError can carry a value of any type. A string is no engine failure, so the outcome
    // reports encodingFailed and the text is not passed on.
    const ExportController::Outcome foreign =
        ExportController::Outcome::of(std::unexpected(ExportJobError{std::any(std::string("disk on fire"))}));
    ASSERT_NE(foreign.failure(), nullptr);
    EXPECT_EQ(*foreign.failure(), ExportFailure::of(ExportFailure::Kind::encodingFailed));
    const ExportController::Outcome write = ExportController::Outcome::of(
        std::unexpected(ExportJobError{ExportFailure::of(ExportFailure::Kind::destinationWriteFailed)}));
    // An engine failure keeps its own kind and does not become encodingFailed.
    EXPECT_EQ(*write.failure(), ExportFailure::of(ExportFailure::Kind::destinationWriteFailed));
}

} // namespace
