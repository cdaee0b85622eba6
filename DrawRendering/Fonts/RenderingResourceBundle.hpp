// The folder "Morvane_DrawRendering.bundle" that holds the rendering resources: the folders Fonts and
// Freehand. It is looked for, in order, in the folder named by the environment variable
// VANTIRO_RENDERING_BUNDLE (the bundle folder itself, for tests), beside the running program, in the data
// folder that an install puts beside the program's folder (<prefix>/bin/../share/vantiro, wherever the
// prefix was moved or installed to), and in the data folder of the prefix the program was built for. The
// program cannot draw text without it: when none exists it stops.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace vantiro {

namespace RenderingResourceBundle {

inline constexpr std::string_view bundleName = "Morvane_DrawRendering.bundle";
inline constexpr std::string_view environmentVariable = "VANTIRO_RENDERING_BUNDLE";

struct SearchPlaces {
    std::optional<std::filesystem::path> environmentFolder; // the bundle itself
    std::optional<std::filesystem::path> executableFolder;  // the bundle name is appended
    std::optional<std::filesystem::path> installedFolder;   // the bundle name is appended
    std::optional<std::filesystem::path> dataFolder;        // the bundle name is appended
};

// The first candidate that is an existing folder.
std::optional<std::filesystem::path> locate(const SearchPlaces& places);

// The installed data folder for a program in the given folder: the data folder relative to the install's
// program folder, as the build was configured (bin and share/vantiro give "<folder>/../share/vantiro").
std::filesystem::path installedFolderBeside(const std::filesystem::path& executableFolder);

// The process's bundle, found once on first use; stops the program with "unable to find bundle named
// Morvane_DrawRendering" when there is none.
const std::filesystem::path& location();

// The file of that plain name in a folder of the bundle: absent when it is not an existing regular file,
// and for a name with a separator or a parent step, which would reach outside the folder.
std::optional<std::filesystem::path> fileIn(const std::filesystem::path& folder, std::string_view name);

} // namespace RenderingResourceBundle

} // namespace vantiro
