// How a format presents itself: its name, file extension, output type, backgrounds and settings, with the
// lenient resolution of remembered values and the strict validation of a draft.
#pragma once

#include "DrawExport/Contracts/ExportOptions.hpp"
#include "DrawExport/Contracts/ExportSettings.hpp"

#include <optional>
#include <string>
#include <vector>

namespace vantiro {

struct ExportFormatDescriptor {
    ExportFormatID id;
    std::string displayName;
    std::string filenameExtension; // without the dot
    std::string contentTypeIdentifier;
    std::vector<ExportBackgroundMode> supportedBackgrounds;
    std::vector<ExportSettingDescriptor> settings; // in display order

    const ExportSettingDescriptor* setting(const ExportSettingID& id) const;
    // One entry per setting: the remembered value when it fits, else the default; other keys dropped.
    ExportSettingDraft resolvedValues(const ExportSettingValues& remembered) const;
    // Every setting's value from the draft, or nothing when any is missing or unusable.
    std::optional<ExportSettingValues> validatedValues(const ExportSettingDraft& draft) const;

    bool operator==(const ExportFormatDescriptor&) const = default;
};

} // namespace vantiro
