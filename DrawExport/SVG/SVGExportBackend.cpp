/*
 * Connects the SVG writer to the export system in two ways. The backend describes the format,
 * checks its settings and makes a job that can be run later. The exporter does the whole export in
 * one call: it prepares the document, encodes it and writes the file, measuring each phase and
 * logging failures. Both turn the prepared document into a PreparedSVGExport and end in
 * SVGWriter::write.
 */
#include "DrawExport/SVG/SVGExportBackend.hpp"

#include "DrawExport/Telemetry/ExportTelemetry.hpp"

namespace vantiro {

const ExportFormatID& SVGExportBackend::formatID() {
    static const ExportFormatID id{"svg"};
    return id;
}

// The descriptor, makePlan and encodeDocument all use this id, so a setting stored under it by one
// is found by the others.
const ExportSettingID& SVGExportBackend::embedFontsSettingID() {
    static const ExportSettingID id{"svg.embedFonts"};
    return id;
}

const ExportFormatDescriptor& SVGExportBackend::descriptor() const {
    static const ExportFormatDescriptor descriptor{
        formatID(),
        "SVG",
        "svg",
        "public.svg-image",
        {ExportBackgroundMode::document, ExportBackgroundMode::transparent},
        {ExportSettingDescriptor{embedFontsSettingID(), "Embed fonts",
                                 ExportSettingKind{ExportSettingKind::Boolean{true}}}}};
    return descriptor;
}

// The draft must hold a boolean for the font setting. A missing value is an error, not a silent
// default.
std::expected<SVGExportBackend::Plan, ExportFailure>
SVGExportBackend::makePlan(const ExportSettingDraft& settings, const PreparedExportDocument&) const {
    const std::optional<bool> embedFonts = settings.booleanValue(embedFontsSettingID());
    if (!embedFonts)
        return std::unexpected(ExportFailure::invalidSetting(embedFontsSettingID()));
    return Plan{*embedFonts};
}

// Callers of a job see every writer error as encodingFailed; the SVGExportError itself is dropped
// here.
std::expected<ExportArtifact, ExportFailure>
SVGExportBackend::runJob(const PreparedSVGExport& prepared, const TextFontAssetCatalog& fontAssets) {
    std::expected<SVGDocument, SVGExportError> document = SVGWriter::write(prepared, fontAssets);
    if (!document)
        return std::unexpected(ExportFailure::of(ExportFailure::Kind::encodingFailed));
    return std::move(*document).artifact();
}

// The export is prepared right away, and the job shares ownership of it. The font catalog handle
// is copied into the job as well, so running it needs neither this backend nor the document passed
// in. A backend without a catalog still gives a job, which then fails when it is run.
ExportJob SVGExportBackend::makeJob(const Plan& plan, const PreparedExportDocument& document) const {
    auto prepared =
        std::make_shared<const PreparedSVGExport>(PreparedSVGExport::from(document, plan.embedFonts));
    return ExportJob{formatID(), [prepared, fontAssets = fontAssets] {
                         if (!fontAssets)
                             return std::expected<ExportArtifact, ExportFailure>(
                                 std::unexpected(ExportFailure::of(ExportFailure::Kind::encodingFailed)));
                         return runJob(*prepared, *fontAssets);
                     }};
}

// Prepares the source from the snapshot and selection, then the document from the common options.
// The interval is ended on both ways out, with zero counts on failure, so each begin has its end.
std::expected<PreparedExportDocument, SVGExportError>
SVGExporter::prepareDocument(const SVGExportRequest& request) const {
    ExportTelemetry::Interval interval = ExportTelemetry::begin(ExportPhase::preparation);
    const PreparedExportSource source = ExportPreparation::prepareSource(
        ExportPreparationRequest{request.snapshot, request.selectedIDs, request.executor});
    std::expected<PreparedExportDocument, ExportFailure> document =
        ExportPreparation::prepareDocument(request.options.common, source);
    if (!document) {
        ExportTelemetry::end(interval, 0, 0);
        ExportTelemetry::logFailure(ExportPhase::preparation, SVGExportBackend::formatID());
        return std::unexpected(SVGExportErrors::from(document.error()));
    }
    ExportTelemetry::end(interval, static_cast<std::int64_t>(document->scene->elements.size()),
                         static_cast<std::int64_t>(document->scene->omissions.size()));
    return std::move(*document);
}

std::expected<ExportArtifact, SVGExportError>
SVGExporter::encodeDocument(const PreparedExportDocument& document, bool embedFonts) const {
    ExportTelemetry::Interval interval = ExportTelemetry::begin(ExportPhase::encoding);
    // Shared by both ways this phase can fail, so that neither forgets to end the interval or log
    // the failure.
    const auto failed = [&interval] {
        ExportTelemetry::end(interval, 0, 0);
        ExportTelemetry::logFailure(ExportPhase::encoding, SVGExportBackend::formatID());
        return std::unexpected(SVGExportError::serializationFailed);
    };
    // The flag goes through a draft and makePlan, so this route applies the same check on the
    // setting as a job does.
    ExportSettingDraft draft;
    draft.setValue(ExportSettingDraftValue::boolean(embedFonts), SVGExportBackend::embedFontsSettingID());
    const std::expected<SVGExportBackend::Plan, ExportFailure> plan = backend.makePlan(draft, document);
    // The catalog is dereferenced in the call below, so this test has to come first.
    if (!plan || !backend.fontAssets)
        return failed();
    std::expected<SVGDocument, SVGExportError> written =
        SVGWriter::write(PreparedSVGExport::from(document, plan->embedFonts), *backend.fontAssets);
    if (!written)
        return failed();
    ExportArtifact artifact = std::move(*written).artifact();
    ExportTelemetry::end(interval, artifact.report);
    return artifact;
}

// Runs preparation, encoding and writing in turn and stops at the first failure. The file is
// touched only once the complete artifact is in memory, so an encoding error leaves the
// destination as it was. The first two phases log their own failures; this method logs only that
// of the write.
std::expected<SVGExportReport, SVGExportError>
SVGExporter::exportDocument(const SVGExportRequest& request, const std::string& destination) const {
    std::expected<PreparedExportDocument, SVGExportError> document = prepareDocument(request);
    if (!document)
        return std::unexpected(document.error());
    std::expected<ExportArtifact, SVGExportError> artifact =
        encodeDocument(*document, request.options.embedFonts);
    if (!artifact)
        return std::unexpected(artifact.error());

    ExportTelemetry::Interval write = ExportTelemetry::begin(ExportPhase::destinationWrite);
    const std::expected<void, ExportWriteError> written = fileWriter.write(artifact->data, destination);
    // Ended before the result is looked at, so that a failed write is timed too.
    ExportTelemetry::end(write, 0, 0);
    if (!written) {
        ExportTelemetry::logFailure(ExportPhase::destinationWrite, SVGExportBackend::formatID());
        return std::unexpected(SVGExportError::destinationWriteFailed);
    }
    ExportTelemetry::logCompleted(artifact->report);
    return SVGExportReport::from(artifact->report);
}

} // namespace vantiro
