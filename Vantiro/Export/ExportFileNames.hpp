// The file name the export dialog proposes and keeps in step with the chosen format: the window's title
// without its extension plus the format's, and on a format change the old format's extension swapped for
// the new one (an extension no format uses is the user's and stays).
#pragma once

#include "DrawExport/Registry/ExportFormatRegistry.hpp"

#include <string>
#include <string_view>

namespace vantiro {

namespace ExportFileNames {

// "Plan.excalidraw" with "svg" gives "Plan.svg"; an empty title gives "Untitled.svg".
std::string defaultExportFileName(std::string_view title, std::string_view filenameExtension);
// "Plan.png" with "svg" gives "Plan.svg", "Plan" gives "Plan.svg", "Plan.backup" and "" stay.
std::string adjustedExportFileName(std::string_view name, std::string_view filenameExtension,
                                   const ExportFormatRegistry& registry);

} // namespace ExportFileNames

} // namespace vantiro
