// What the process was started with: the documents to open, the settings suite of the drawing defaults
// and the flag that starts every window with grid snapping off. Options begin with "-"; the two suite
// options take the next argument as their value; everything else (and everything after "--") is a file.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vantiro {

struct LaunchArguments {
    static constexpr std::string_view gridSnappingOffFlag = "-VantiroStartWithGridSnappingOff";
    static constexpr std::string_view exportPreferencesSuiteArgument = "-VantiroExportPreferencesSuite";

    // Every argument after the program's name, as given.
    std::vector<std::string> arguments;
    std::vector<std::string> files;
    bool startsWithGridSnappingOff = false;

    static LaunchArguments parse(std::span<const std::string> arguments);

    bool operator==(const LaunchArguments&) const = default;
};

} // namespace vantiro
