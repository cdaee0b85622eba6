/*
 * Checks how a command line is split into files and options.
 */
#include "Vantiro/App/LaunchArguments.hpp"

#include <gtest/gtest.h>

using namespace vantiro;

TEST(LaunchArguments, SeparatesFilesFromOptions) {
    // "suite" and "other" are values of the options before them, so neither counts as a file.
    // After "--" a leading hyphen no longer marks an option.
    const std::vector<std::string> arguments{
        "-VantiroDrawingDefaultsSuite",   "suite", "a.excalidraw", "-VantiroStartWithGridSnappingOff",
        "-VantiroExportPreferencesSuite", "other", "--",           "-b.excalidraw"};
    const LaunchArguments launch = LaunchArguments::parse(arguments);
    EXPECT_EQ(launch.files, (std::vector<std::string>{"a.excalidraw", "-b.excalidraw"}));
    EXPECT_TRUE(launch.startsWithGridSnappingOff);
    EXPECT_EQ(launch.arguments, arguments);
    EXPECT_FALSE(LaunchArguments::parse(std::vector<std::string>{"x"}).startsWithGridSnappingOff);
}
