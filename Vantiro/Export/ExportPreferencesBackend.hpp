// Where the export preferences are kept between runs: the bytes of their record under the settings key
// "exportPreferences", in the application's own settings or in a suite named at launch, beside the drawing
// defaults.
#pragma once

#include "Vantiro/Defaults/SettingsRecordStorage.hpp"

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace vantiro {

struct ExportPreferencesBackend : SettingsRecordStorage {
    static constexpr std::string_view settingsKey = "exportPreferences";
    static constexpr std::string_view suiteArgument = "-VantiroExportPreferencesSuite";

    static ExportPreferencesBackend inert() { return {SettingsRecordStorage::inert()}; }
    static ExportPreferencesBackend settings(const std::optional<std::string>& suite) {
        return {SettingsRecordStorage::settings(suite, settingsKey)};
    }
};

// The first "-VantiroExportPreferencesSuite" decides which settings keep the preferences.
inline ExportPreferencesBackend makeExportPreferencesBackend(std::span<const std::string> arguments) {
    return {SettingsRecordStorage::fromLaunchArguments(arguments, ExportPreferencesBackend::suiteArgument,
                                                       ExportPreferencesBackend::settingsKey)};
}

} // namespace vantiro
