// Where the export preferences are kept between runs: the bytes of their record under the settings key
// "exportPreferences", in the application's own settings or in a suite named at launch (a suite is its own
// settings file beside the application's). A launch argument that names no usable suite gives a backend
// that keeps nothing, so the choices live only for the run.
#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace vantiro {

struct ExportPreferencesBackend {
    std::function<std::optional<std::string>()> read;
    std::function<void(const std::string&)> write;

    static constexpr std::string_view settingsKey = "exportPreferences";
    static constexpr std::string_view suiteArgument = "-VantiroExportPreferencesSuite";

    // Reads nothing and discards every write.
    static ExportPreferencesBackend inert();
    // Over the settings file of a domain (no suite: the standard one), the drawing defaults' files.
    static ExportPreferencesBackend settings(const std::optional<std::string>& suite);
};

// Every argument is examined, the program's path too; the first "-VantiroExportPreferencesSuite" decides:
// absent, the standard domain; followed by a usable suite name, that suite; else the inert backend.
ExportPreferencesBackend makeExportPreferencesBackend(std::span<const std::string> arguments);

} // namespace vantiro
