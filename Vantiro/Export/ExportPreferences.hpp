// The export choices remembered between exports: padding, background, the last format and every format's
// own settings. Stored values are never trusted: each is checked against the format registry and falls
// back to the registry's default.
#pragma once

#include "DrawExport/Contracts/ExportOptions.hpp"
#include "DrawExport/Contracts/ExportSettings.hpp"
#include "DrawExport/Registry/ExportFormatRegistry.hpp"

#include <cstddef>
#include <map>

namespace vantiro {

struct ExportPreferencesRecord;

struct ExportPreferences {
    double padding = ExportCommonOptions::defaultPadding;
    ExportBackgroundMode background = ExportBackgroundMode::document;
    ExportFormatID lastFormat;
    std::map<ExportFormatID, ExportSettingValues> formatSettings;

    // Padding 16, the document background, the registry's default format and every registered format's
    // settings at their defaults (an entry also for a format without settings).
    static ExportPreferences defaults(const ExportFormatRegistry& registry);
    // The record's values that pass, field by field; formats and settings the registry lacks are dropped.
    static ExportPreferences fromRecord(const ExportPreferencesRecord& record,
                                        const ExportFormatRegistry& registry);

    bool operator==(const ExportPreferences&) const = default;
};

} // namespace vantiro

template <> struct std::hash<vantiro::ExportPreferences> {
    std::size_t operator()(const vantiro::ExportPreferences& preferences) const;
};
