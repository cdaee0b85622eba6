/*
 * Converts a prepared document into the SVG writer's input, with its notices turned into warnings.
 * prepare runs the whole chain for a stand-alone request: source, document, then from, stopping
 * with a mapped error if the document is refused.
 */
#include "DrawExport/SVG/PreparedSVGExport.hpp"

namespace vantiro {

PreparedSVGExport PreparedSVGExport::from(PreparedExportDocument document, bool embedFonts) {
    std::vector<SVGExportWarning> warnings = SVGExportWarning::from(document.notices);
    // The document is taken by value, so its scene pointer can be moved out while the scene itself
    // stays shared.
    return PreparedSVGExport{std::move(document.scene),
                             document.canvasColor,
                             document.contentBounds,
                             document.exportBounds,
                             SVGExportOptions{document.common, embedFonts},
                             std::move(warnings)};
}

bool PreparedSVGExport::operator==(const PreparedSVGExport& other) const {
    return ExportPreparation::sameScene(scene, other.scene) && canvasColor == other.canvasColor &&
           contentBounds == other.contentBounds && viewBox == other.viewBox && options == other.options &&
           warnings == other.warnings;
}

std::expected<PreparedSVGExport, SVGExportError> SVGExportPreparer::prepare(const SVGExportRequest& request) {
    const PreparedExportSource source = ExportPreparation::prepareSource(
        ExportPreparationRequest{request.snapshot, request.selectedIDs, request.executor});
    std::expected<PreparedExportDocument, ExportFailure> document =
        ExportPreparation::prepareDocument(request.options.common, source);
    if (!document)
        return std::unexpected(SVGExportErrors::from(document.error()));
    PreparedSVGExport prepared = PreparedSVGExport::from(std::move(*document), request.options.embedFonts);
    // from fills the options only from the common ones and embedFonts; this assignment carries
    // over the request's options whole.
    prepared.options = request.options;
    return prepared;
}

} // namespace vantiro
