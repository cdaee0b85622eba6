/*
 * Turns one command line into an exported file and an exit code: 0 when done, 1 when loading,
 * preparing, encoding or writing fails, 2 when the arguments do not fit. Control runs from the
 * parsed arguments to a format backend, then to the decoded document, the prepared document and
 * the job the backend makes of it. A job that can stream sends its bytes straight to the output,
 * while another builds its whole artifact in memory first. Telemetry intervals mark preparation,
 * encoding and writing, and each path that leaves a phase has to end the interval it opened.
 */
#include "tools/scenetool/SceneToolExport.hpp"

#include "DrawExport/PNG/PNGExportBackend.hpp"
#include "DrawExport/Registry/ExportFormatRegistry.hpp"
#include "DrawExport/SVG/SVGExportBackend.hpp"
#include "DrawExport/Telemetry/ExportTelemetry.hpp"
#include "DrawModel/Values/LiveProviders.hpp"
#include "DrawPersistence/Document/ExcalidrawCodec.hpp"
#include "tools/scenetool/SceneToolFiles.hpp"
#include "tools/scenetool/SceneToolText.hpp"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>

namespace vantiro {

namespace SceneToolExport {

namespace {

// Accepts the text only if all of it is one finite number: "2x" is refused because parsing stops
// at the x, and "inf" because from_chars reads it as a valid value. The sign is not looked at
// here, so "-5" comes back as -5.
std::optional<double> exportNumber(std::string_view text) {
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// Gives the sentence printed after "error: ". The switch has no default, and the return after it
// answers for a value that matches none of the cases.
std::string failureText(const ExportFailure& failure, const ExportFormatDescriptor& format) {
    using Kind = ExportFailure::Kind;
    switch (failure.kind) {
    case Kind::invalidOptions:
        return "the padding must be a number of at least 0";
    case Kind::preparationPending:
        return "the drawing is not prepared yet";
    case Kind::invalidSetting:
        // The scale gets a sentence with its range; another setting is named by its raw ID. The
        // setting may be absent, so it is tested before rawValue is read.
        if (failure.setting == PNGExportBackend::scaleSettingID())
            return "the scale must be a number above 0";
        return "the setting " + (failure.setting ? failure.setting->rawValue : std::string()) +
               " is not usable";
    case Kind::noExportableContent:
        return "the drawing has nothing to export";
    case Kind::invalidBounds:
        return "the drawing's bounds cannot be exported";
    // The figures in this message and the next are written out by hand, so they have to be changed
    // along with the limits they describe.
    case Kind::dimensionLimitExceeded:
        return "the image would be more than 32768 pixels a side";
    case Kind::bitmapMemoryLimitExceeded:
        return "the image would need more than 256 MiB";
    case Kind::allocationFailed:
        return "out of memory";
    case Kind::renderFailed:
        return "the image could not be drawn";
    case Kind::encodingFailed:
        return "the " + format.displayName + " could not be encoded";
    case Kind::destinationWriteFailed:
        return "the file could not be written";
    }
    return "the export failed";
}

// Returns the exit code for a failed export, so that callers can return its result directly. The
// phase goes to telemetry alone; the printed text depends on the failure and the format.
int exportFailed(const ExportFailure& failure, ExportPhase phase, const ExportFormatDescriptor& format) {
    ExportTelemetry::logFailure(phase, format.id);
    std::fprintf(stderr, "error: %s\n", failureText(failure, format).c_str());
    return 1;
}

struct ExportArguments {
    std::string in, out;
    ExportCommonOptions options;
    // Empty when --scale was not given, which lets run tell that apart from a given value and
    // refuse the option for a format without such a setting.
    std::optional<double> scale;
    bool noFonts = false;
};

// Nothing on bad usage, after saying why.
std::optional<ExportArguments> exportArguments(int argc, char** argv) {
    // argv[0] and argv[1] are the program and the command, so IN and OUT need at least four
    // entries.
    if (argc < 4)
        return std::nullopt;
    ExportArguments arguments{argv[2], argv[3], {}, std::nullopt, false};
    for (int i = 4; i < argc; ++i) {
        const std::string_view option = argv[i];
        if (option == "--transparent") {
            arguments.options.background = ExportBackgroundMode::transparent;
            continue;
        }
        if (option == "--no-fonts") {
            arguments.noFonts = true;
            continue;
        }
        // What is left must be an option that takes a value, and the value must exist: a trailing
        // "--scale" fails the second test, which keeps the read of argv[++i] inside the array.
        if ((option != "--scale" && option != "--padding") || i + 1 >= argc)
            return std::nullopt;
        // The increment steps over the value, so the loop goes on with the next option and argv[i
        // - 1] below is the option's name. When an option is repeated, its last value wins.
        const std::optional<double> value = exportNumber(argv[++i]);
        if (!value) {
            std::fprintf(stderr, "error: %s needs a number\n", argv[i - 1]);
            return std::nullopt;
        }
        if (option == "--scale")
            arguments.scale = *value;
        else
            arguments.options.padding = *value;
    }
    return arguments;
}

// The file's bytes go to the temporary file beside the output as the job makes them.
int streamExport(const ExportArguments& arguments, const ExportJob& job,
                 const ExportFormatDescriptor& format) {
    ExportTelemetry::Interval encoding = ExportTelemetry::begin(ExportPhase::encoding);
    // Stays empty until encoding has succeeded, so whether it is set tells the code below which of
    // the two intervals is still open.
    std::optional<ExportTelemetry::Interval> write;
    std::optional<std::expected<ExportReport, ExportFailure>> report;
    // The job's full report is kept in a variable outside the callback because streamOutput passes
    // on no more than a bool. If streamOutput refuses the output before calling back, the report
    // stays empty.
    const std::expected<bool, std::string> written =
        SceneToolFiles::streamOutput(arguments.in, arguments.out, [&](const ExportByteSink& sink) {
            report = job.streamingWork(sink);
            if (*report) {
                ExportTelemetry::end(encoding, **report);
                // The pieces were already written while the job ran, so that time counts as
                // encoding. This interval covers what streamOutput does after the callback
                // returns, which includes putting the file in place.
                write = ExportTelemetry::begin(ExportPhase::destinationWrite);
            }
            return report->has_value();
        });
    // The job's own failures are reported from here. A destinationWriteFailed is left for the code
    // below, because streamOutput's text holds the system's reason.
    if (report && !*report && report->error().kind != ExportFailure::Kind::destinationWriteFailed) {
        ExportTelemetry::end(encoding, 0, 0);
        return exportFailed(report->error(), ExportPhase::encoding, format);
    }
    if (write)
        ExportTelemetry::end(*write, 0, 0);
    else
        ExportTelemetry::end(encoding, 0, 0);
    // An error in written carries its own text. A plain false gets this far only when the job
    // blamed the destination although streamOutput recorded no failed write, hence the general
    // message.
    if (!written || !*written) {
        ExportTelemetry::logFailure(ExportPhase::destinationWrite, format.id);
        std::fprintf(stderr, "error: %s\n",
                     written ? "the file could not be written" : written.error().c_str());
        return 1;
    }
    // Reading the report twice through is sound here: written is true only if the callback ran and
    // its report held a value.
    ExportTelemetry::logCompleted(**report);
    std::printf("%s\n", ExportTelemetry::completionMessage(**report).c_str());
    return 0;
}

} // namespace

int run(int argc, char** argv, Executor& executor) {
    const std::optional<ExportArguments> arguments = exportArguments(argc, argv);
    if (!arguments)
        return 2;
    const ExportFormatRegistry registry = ExportFormatRegistry::standard(&executor);
    const std::string extension = std::filesystem::path(arguments->out).extension().string();
    // The dot is dropped, so ".png" is looked up as "png". An empty extension is handled apart
    // because substr(1) on an empty view throws.
    const std::optional<ExportFormatID> formatID =
        registry.formatID(extension.empty() ? std::string_view() : std::string_view(extension).substr(1));
    if (!formatID) {
        std::fprintf(stderr, "error: no export format writes files ending in \"%s\" (use .svg or .png)\n",
                     extension.c_str());
        return 2;
    }
    // The ID has just come from this same registry, which is why the pointer is dereferenced
    // without a test.
    const AnyExportFormatBackend& backend = *registry.backend(*formatID);
    const ExportFormatDescriptor& format = backend.descriptor();
    // The draft starts from what the format resolves for no input, and just the settings named on
    // the command line are then changed in it.
    ExportSettingDraft draft = format.resolvedValues({});
    if (arguments->scale) {
        // The format is asked whether it has the setting instead of being compared by name. This
        // happens before the document is read, so a misplaced option costs no loading.
        if (!format.setting(PNGExportBackend::scaleSettingID())) {
            std::fprintf(stderr, "error: --scale applies to PNG only\n");
            return 2;
        }
        draft.setValue(ExportSettingDraftValue::number(*arguments->scale),
                       PNGExportBackend::scaleSettingID());
    }
    if (arguments->noFonts) {
        if (!format.setting(SVGExportBackend::embedFontsSettingID())) {
            std::fprintf(stderr, "error: --no-fonts applies to SVG only\n");
            return 2;
        }
        draft.setValue(ExportSettingDraftValue::boolean(false), SVGExportBackend::embedFontsSettingID());
    }

    ExcalidrawCodec codec;
    codec.executor = &executor;
    const std::expected<std::string, std::string> bytes = SceneToolFiles::readDocument(arguments->in, codec);
    if (!bytes) {
        std::fprintf(stderr, "error: %s\n", bytes.error().c_str());
        return 1;
    }
    const std::expected<DocumentRestoreResult, ExcalidrawCodecError> loaded =
        codec.decode(*bytes, LiveProviders::all());
    if (!loaded) {
        std::fprintf(stderr, "error: load: %s\n", SceneToolText::error(loaded.error()).c_str());
        return 1;
    }

    ExportTelemetry::Interval preparation = ExportTelemetry::begin(ExportPhase::preparation);
    const PreparedExportSource source =
        ExportPreparation::prepareSource({loaded->scene.snapshot(), {}, &executor});
    const std::expected<PreparedExportDocument, ExportFailure> document =
        ExportPreparation::prepareDocument(arguments->options, source);
    // The interval ends before the result is tested, so that a failed preparation closes it too,
    // with both counts at 0.
    ExportTelemetry::end(preparation,
                         document ? static_cast<std::int64_t>(document->scene->elements.size()) : 0,
                         document ? static_cast<std::int64_t>(document->scene->omissions.size()) : 0);
    if (!document)
        return exportFailed(document.error(), ExportPhase::preparation, format);

    const std::expected<ExportJob, ExportBackendError> job = backend.makeJob(draft, *document);
    if (!job) {
        const ExportFailure* failure = job.error().failure();
        // The plan is made before anything is encoded: a refused one failed in preparation.
        return exportFailed(failure ? *failure : ExportFailure::of(ExportFailure::Kind::invalidOptions),
                            ExportPhase::preparation, format);
    }

    // With streamingWork set, no complete copy of the output is built here. Otherwise run()
    // returns the whole artifact, and the output is not touched until encoding has succeeded.
    if (job->streamingWork)
        return streamExport(*arguments, *job, format);

    ExportTelemetry::Interval encoding = ExportTelemetry::begin(ExportPhase::encoding);
    const std::expected<ExportArtifact, ExportFailure> artifact = job->run();
    if (!artifact) {
        ExportTelemetry::end(encoding, 0, 0);
        return exportFailed(artifact.error(), ExportPhase::encoding, format);
    }
    ExportTelemetry::end(encoding, artifact->report);

    ExportTelemetry::Interval write = ExportTelemetry::begin(ExportPhase::destinationWrite);
    // The export's own atomic write (ExportFileSystem::live), with the system's reason kept.
    const std::expected<void, std::string> written =
        SceneToolFiles::writeOutput(arguments->in, arguments->out, artifact->data);
    ExportTelemetry::end(write, 0, 0);
    if (!written) {
        ExportTelemetry::logFailure(ExportPhase::destinationWrite, format.id);
        std::fprintf(stderr, "error: %s\n", written.error().c_str());
        return 1;
    }
    ExportTelemetry::logCompleted(artifact->report);
    std::printf("%s\n", ExportTelemetry::completionMessage(artifact->report).c_str());
    return 0;
}

} // namespace SceneToolExport

} // namespace vantiro
