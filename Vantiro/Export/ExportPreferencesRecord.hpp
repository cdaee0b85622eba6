// The stored form of the export preferences: the JSON object kept under "exportPreferences", every key
// optional and decoded on its own, so that one mistyped key costs only itself. Written as version 2;
// version 1 records (a lone "embedFonts") are still read.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace vantiro {

struct ExportPreferences;

struct StoredSettingValue {
    std::optional<bool> boolean;
    std::optional<double> number;

    bool operator==(const StoredSettingValue&) const = default;
};

struct StoredFormatSettings {
    std::map<std::string, StoredSettingValue> values; // by setting identifier

    bool operator==(const StoredFormatSettings&) const = default;
};

struct StoredFormats {
    std::map<std::string, StoredFormatSettings> formats; // by format identifier

    bool operator==(const StoredFormats&) const = default;
};

struct ExportPreferencesRecord {
    static constexpr std::int64_t currentVersion = 2;

    std::optional<std::int64_t> version;
    std::optional<double> padding;
    std::optional<std::string> background;
    std::optional<std::string> lastFormat;
    std::optional<StoredFormats> formats;
    std::optional<bool> embedFonts; // version 1 only; never written

    // Version 2 with every field of the preferences and no "embedFonts".
    static ExportPreferencesRecord fromPreferences(const ExportPreferences& preferences);
    // Compact JSON; nothing when a value cannot be written (a text that is not UTF-8, a number that is
    // not finite).
    std::optional<std::string> encoded() const;

    bool operator==(const ExportPreferencesRecord&) const = default;
};

// The empty record for no data, data that is not a JSON object, or a version other than 1 and 2.
ExportPreferencesRecord decodeExportPreferencesRecord(const std::optional<std::string_view>& data);

} // namespace vantiro
