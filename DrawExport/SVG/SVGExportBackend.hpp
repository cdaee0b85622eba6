// The SVG format as the registry and the application see it: its descriptor and one setting (whether to
// embed fonts), its plan, and the job that writes the document. SVGExporter is the self-contained road
// from a request to a file: prepare, write, store atomically, with telemetry for each phase.
#pragma once

#include "DrawExport/Backend/ExportFormatBackend.hpp"
#include "DrawExport/Files/AtomicExportWriter.hpp"
#include "DrawExport/SVG/SVGWriter.hpp"

#include <memory>

namespace vantiro {

struct SVGExportBackend {
    struct Plan {
        bool embedFonts = true;
        bool operator==(const Plan&) const = default;
    };

    static const ExportFormatID& formatID();
    static const ExportSettingID& embedFontsSettingID();

    // Shared with every other user of the process's font files; never owned alone.
    std::shared_ptr<const TextFontAssetCatalog> fontAssets = TextFontAssetCatalog::shared();

    // Built once.
    const ExportFormatDescriptor& descriptor() const;
    // invalidSetting("svg.embedFonts") unless the draft holds a boolean under it; no fallback to the
    // default. The document is not read.
    std::expected<Plan, ExportFailure> makePlan(const ExportSettingDraft& settings,
                                                const PreparedExportDocument& document) const;
    // SVG cannot predict its size.
    std::optional<ExportOutputEstimate> estimate(const Plan&) const { return std::nullopt; }
    ExportJob makeJob(const Plan& plan, const PreparedExportDocument& document) const;
    // The job's work: any failure of the writer becomes encodingFailed.
    static std::expected<ExportArtifact, ExportFailure> runJob(const PreparedSVGExport& prepared,
                                                               const TextFontAssetCatalog& fontAssets);
};

static_assert(ExportFormatBackend<SVGExportBackend>);

struct SVGExporter {
    AtomicExportWriter fileWriter;
    SVGExportBackend backend;

    // Fails only with SVGExportError: preparation failures mapped, any encoding failure as
    // serializationFailed, any write failure as destinationWriteFailed; each logged once with its phase.
    std::expected<SVGExportReport, SVGExportError> exportDocument(const SVGExportRequest& request,
                                                                  const std::string& destination) const;

    std::expected<PreparedExportDocument, SVGExportError>
    prepareDocument(const SVGExportRequest& request) const;
    std::expected<ExportArtifact, SVGExportError> encodeDocument(const PreparedExportDocument& document,
                                                                 bool embedFonts) const;
};

} // namespace vantiro
