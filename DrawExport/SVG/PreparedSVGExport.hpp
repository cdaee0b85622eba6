// Everything the SVG writer reads: the chosen scope's drawable scene, the canvas colour, the bounds that
// become the view box, the options and the warnings found while preparing. Made from a prepared export
// document the application already holds, or straight from a stand-alone request.
#pragma once

#include "DrawExport/Preparation/ExportPreparation.hpp"
#include "DrawExport/SVG/SVGExportContracts.hpp"

#include <expected>
#include <vector>

namespace vantiro {

struct PreparedSVGExport {
    SharedRenderScene scene = ExportPreparation::emptyScene(); // shared with the prepared document
    RenderColor canvasColor;
    Rect contentBounds; // carried for callers; the writer does not read it
    Rect viewBox;       // the export bounds
    SVGExportOptions options;
    std::vector<SVGExportWarning> warnings;

    // Never fails; a rejectedPrimitives notice has no warning and is dropped.
    static PreparedSVGExport from(PreparedExportDocument document, bool embedFonts);

    bool operator==(const PreparedSVGExport& other) const;
};

namespace SVGExportPreparer {
// The general preparation's failures mapped to SVG errors.
std::expected<PreparedSVGExport, SVGExportError> prepare(const SVGExportRequest& request);
} // namespace SVGExportPreparer

} // namespace vantiro
