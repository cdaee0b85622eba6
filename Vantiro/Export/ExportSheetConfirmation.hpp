// What a confirmed export sheet hands to the controller: the format, the common options, every setting's
// strictly validated value (what is remembered afterwards) and the job that makes the file.
#pragma once

#include "DrawExport/Contracts/ExportJob.hpp"
#include "DrawExport/Contracts/ExportOptions.hpp"
#include "DrawExport/Contracts/ExportSettings.hpp"

namespace vantiro {

struct ExportSheetConfirmation {
    ExportFormatID formatID;
    ExportCommonOptions common;
    ExportSettingValues settings;
    ExportJob job;
};

} // namespace vantiro
