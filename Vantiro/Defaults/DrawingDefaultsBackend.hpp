// Where the drawing defaults are kept between runs: the bytes of their record under the settings key
// "drawingDefaults", in the application's own settings or in a suite named at launch.
#pragma once

#include "Vantiro/Defaults/SettingsRecordStorage.hpp"

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace vantiro {

struct DrawingDefaultsBackend : SettingsRecordStorage {
    static constexpr std::string_view settingsKey = "drawingDefaults";
    static constexpr std::string_view suiteArgument = "-VantiroDrawingDefaultsSuite";

    static DrawingDefaultsBackend inert() { return {SettingsRecordStorage::inert()}; }
    static DrawingDefaultsBackend settings(const std::optional<std::string>& suite) {
        return {SettingsRecordStorage::settings(suite, settingsKey)};
    }
};

// The first "-VantiroDrawingDefaultsSuite" decides which settings keep the defaults (see
// SettingsRecordStorage).
inline DrawingDefaultsBackend makeDrawingDefaultsBackend(std::span<const std::string> arguments) {
    return {SettingsRecordStorage::fromLaunchArguments(arguments, DrawingDefaultsBackend::suiteArgument,
                                                       DrawingDefaultsBackend::settingsKey)};
}

} // namespace vantiro
