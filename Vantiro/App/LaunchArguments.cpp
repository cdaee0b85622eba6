/*
 * One pass sorts the arguments into files and known options, and the full list is kept beside them
 * for the settings stores to read.
 */
#include "Vantiro/App/LaunchArguments.hpp"

#include "Vantiro/Defaults/DrawingDefaultsBackend.hpp"

namespace vantiro {

LaunchArguments LaunchArguments::parse(std::span<const std::string> arguments) {
    LaunchArguments parsed;
    parsed.arguments.assign(arguments.begin(), arguments.end());
    bool onlyFiles = false;
    for (std::size_t index = 0; index < arguments.size(); ++index) {
        const std::string& argument = arguments[index];
        if (onlyFiles || argument.empty() || argument.front() != '-') {
            if (!argument.empty())
                parsed.files.push_back(argument);
        } else if (argument == "--") {
            onlyFiles = true;
        } else if (argument == gridSnappingOffFlag) {
            parsed.startsWithGridSnappingOff = true;
        } else if (argument == DrawingDefaultsBackend::suiteArgument ||
                   argument == exportPreferencesSuiteArgument) {
            // Skips the value, so that it is not taken for a file. When the option comes last, the
            // index passes the end and the loop stops.
            ++index;
        }
    }
    return parsed;
}

} // namespace vantiro
