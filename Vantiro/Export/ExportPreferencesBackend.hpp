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
    // The standard domain is <config>/Vantiro/Vantiro.conf, a suite <config>/Vantiro/<suite>.conf.
    static constexpr std::string_view organization = "Vantiro";
    static constexpr std::string_view standardDomain = "Vantiro";

    // Reads nothing and discards every write.
    static ExportPreferencesBackend inert();
    // Over the settings file of a domain (no suite: the standard one).
    static ExportPreferencesBackend settings(const std::optional<std::string>& suite);
    // Not empty, no "/" and no "..": the suite names a file of the settings folder and no other.
    static bool isUsableSuiteName(std::string_view suite);
};

// Every argument is examined, the program's path too; the first "-VantiroExportPreferencesSuite" decides:
// absent, the standard domain; followed by a usable suite name, that suite; else the inert backend.
ExportPreferencesBackend makeExportPreferencesBackend(std::span<const std::string> arguments);

} // namespace vantiro
