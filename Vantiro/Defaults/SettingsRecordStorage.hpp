// The bytes of one stored record under a settings key, in the application's own settings or in a suite
// named at launch (each suite its own settings file beside the application's). The drawing defaults and
// the export preferences are each kept in one of these; a launch argument that names no usable suite gives
// a storage that keeps nothing, so the record lives only for the run.
#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace vantiro {

struct SettingsRecordStorage {
    std::function<std::optional<std::string>()> read;
    std::function<void(const std::string&)> write;

    // The organisation and application names of the settings: the standard domain is
    // <config>/Vantiro/Vantiro.conf, a suite <config>/Vantiro/<suite>.conf.
    static constexpr std::string_view organization = "Vantiro";
    static constexpr std::string_view standardDomain = "Vantiro";

    // Reads nothing and discards every write.
    static SettingsRecordStorage inert();
    // Over the key in the settings file of a domain (no suite: the standard one).
    static SettingsRecordStorage settings(const std::optional<std::string>& suite, std::string_view key);
    // A suite name that names a file of the settings folder: not empty, no "/" and no "..".
    static bool isUsableSuiteName(std::string_view suite);
    // The first occurrence of the suite argument decides: absent, the standard domain; followed by a
    // usable suite name, that suite; followed by nothing, an empty or an unusable name, the inert storage.
    static SettingsRecordStorage fromLaunchArguments(std::span<const std::string> arguments,
                                                     std::string_view suiteArgument, std::string_view key);
};

} // namespace vantiro
