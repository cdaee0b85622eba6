// Where the drawing defaults are kept between runs: the bytes of their record under the settings key
// "drawingDefaults", in the application's own settings or in a suite named at launch (each suite its own
// settings file beside the application's). A launch argument that names no usable suite gives a backend
// that keeps nothing, so the defaults live only for the run.
#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace vantiro {

struct DrawingDefaultsBackend {
    std::function<std::optional<std::string>()> read;
    std::function<void(const std::string&)> write;

    static constexpr std::string_view settingsKey = "drawingDefaults";
    static constexpr std::string_view suiteArgument = "-VantiroDrawingDefaultsSuite";
    // The organisation and application names of the settings: the standard domain is
    // <config>/Vantiro/Vantiro.conf, a suite <config>/Vantiro/<suite>.conf.
    static constexpr std::string_view organization = "Vantiro";
    static constexpr std::string_view standardDomain = "Vantiro";

    // Reads nothing and discards every write.
    static DrawingDefaultsBackend inert();
    // Over the settings file of a domain (no suite: the standard one).
    static DrawingDefaultsBackend settings(std::optional<std::string> suite);
    // A suite name that names a file of the settings folder: not empty, no "/" and no "..".
    static bool isUsableSuiteName(std::string_view suite);
};

// The first "-VantiroDrawingDefaultsSuite" decides: absent, the standard domain; followed by a usable
// suite name, that suite; followed by nothing, an empty or an unusable name, the inert backend.
DrawingDefaultsBackend makeDrawingDefaultsBackend(std::span<const std::string> arguments);

} // namespace vantiro
