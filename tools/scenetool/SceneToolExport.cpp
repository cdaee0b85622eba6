#include "tools/scenetool/SceneToolExport.hpp"

#include "DrawExport/Files/AtomicExportWriter.hpp"
#include "DrawExport/PNG/PNGExportBackend.hpp"
#include "DrawExport/Telemetry/ExportTelemetry.hpp"
#include "DrawModel/Values/LiveProviders.hpp"
#include "DrawPersistence/Codec/ExcalidrawCodec.hpp"
#include "DrawPersistence/Files/DocumentFileReader.hpp"
#include "tools/scenetool/SceneToolText.hpp"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

namespace vantiro {

namespace SceneToolExport {

namespace {

std::optional<double> exportNumber(std::string_view text) {
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

const char* failureText(const ExportFailure& failure) {
    using Kind = ExportFailure::Kind;
    switch (failure.kind) {
    case Kind::invalidOptions:
        return "the padding must be a number of at least 0";
    case Kind::preparationPending:
        return "the drawing is not prepared yet";
    case Kind::invalidSetting:
        return "the scale must be a number above 0";
    case Kind::noExportableContent:
        return "the drawing has nothing to export";
    case Kind::invalidBounds:
        return "the drawing's bounds cannot be exported";
    case Kind::dimensionLimitExceeded:
        return "the image would be more than 32768 pixels a side";
    case Kind::bitmapMemoryLimitExceeded:
        return "the image would need more than 256 MiB";
    case Kind::allocationFailed:
        return "out of memory";
    case Kind::renderFailed:
        return "the image could not be drawn";
    case Kind::encodingFailed:
        return "the PNG could not be encoded";
    case Kind::destinationWriteFailed:
        return "the file could not be written";
    }
    return "the export failed";
}

int exportFailed(const ExportFailure& failure, ExportPhase phase) {
    ExportTelemetry::logFailure(phase, PNGExportBackend::formatID());
    std::fprintf(stderr, "error: %s\n", failureText(failure));
    return 1;
}

} // namespace

int run(int argc, char** argv) {
    if (argc < 4)
        return 2;
    const std::string in = argv[2], out = argv[3];
    ExportCommonOptions options;
    double scale = PNGExportOptions::defaultScale;
    for (int i = 4; i < argc; ++i) {
        const std::string_view option = argv[i];
        if (option == "--transparent") {
            options.background = ExportBackgroundMode::transparent;
            continue;
        }
        if ((option != "--scale" && option != "--padding") || i + 1 >= argc)
            return 2;
        const std::optional<double> value = exportNumber(argv[++i]);
        if (!value) {
            std::fprintf(stderr, "error: %s needs a number\n", argv[i - 1]);
            return 2;
        }
        (option == "--scale" ? scale : options.padding) = *value;
    }

    const ExcalidrawCodec codec;
    std::expected<std::string, DocumentFileError> bytes =
        DocumentFileReader::read(in, static_cast<std::uint64_t>(codec.limits.maximumDocumentBytes()));
    if (!bytes) {
        std::fprintf(stderr, "error: cannot read %s\n", in.c_str());
        return 1;
    }
    const std::expected<DocumentRestoreResult, ExcalidrawCodecError> loaded =
        codec.decode(*bytes, LiveProviders::all());
    if (!loaded) {
        std::fprintf(stderr, "error: load: %s\n", SceneToolText::error(loaded.error()).c_str());
        return 1;
    }

    ExportTelemetry::Interval preparation = ExportTelemetry::begin(ExportPhase::preparation);
    const PreparedExportSource source = ExportPreparation::prepareSource({loaded->scene.snapshot(), {}});
    const std::expected<PreparedExportDocument, ExportFailure> document =
        ExportPreparation::prepareDocument(options, source);
    ExportTelemetry::end(preparation,
                         document ? static_cast<std::int64_t>(document->scene.elements.size()) : 0,
                         document ? static_cast<std::int64_t>(document->scene.omissions.size()) : 0);
    if (!document)
        return exportFailed(document.error(), ExportPhase::preparation);

    ExportSettingDraft draft;
    draft.setValue(ExportSettingDraftValue::number(scale), PNGExportBackend::scaleSettingID());
    const AnyExportFormatBackend backend{PNGExportBackend{}};
    const std::expected<ExportJob, ExportBackendError> job = backend.makeJob(draft, *document);
    if (!job)
        return exportFailed(*job.error().failure(), ExportPhase::encoding);

    ExportTelemetry::Interval encoding = ExportTelemetry::begin(ExportPhase::encoding);
    const std::expected<ExportArtifact, ExportFailure> artifact = job->run();
    if (!artifact) {
        ExportTelemetry::end(encoding, 0, 0);
        return exportFailed(artifact.error(), ExportPhase::encoding);
    }
    ExportTelemetry::end(encoding, artifact->report);

    ExportTelemetry::Interval write = ExportTelemetry::begin(ExportPhase::destinationWrite);
    const std::expected<void, ExportWriteError> written = AtomicExportWriter{}.write(artifact->data, out);
    ExportTelemetry::end(write, 0, 0);
    if (!written)
        return exportFailed(ExportFailure::of(ExportFailure::Kind::destinationWriteFailed),
                            ExportPhase::destinationWrite);
    ExportTelemetry::logCompleted(artifact->report);
    std::printf("%s\n", ExportTelemetry::completionMessage(artifact->report).c_str());
    return 0;
}

} // namespace SceneToolExport

} // namespace vantiro
