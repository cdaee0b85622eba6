/*
 * Finds the resource bundle folder and checks single file names inside its folders. The
 * process-wide lookup gathers candidate places from the environment, the program's own path and
 * the build settings, then takes the first that exists as a folder. That answer is kept after the
 * first call, while file checks go to the disk each time.
 */
#include "DrawRendering/Fonts/RenderingResourceBundle.hpp"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <system_error>

#ifndef VANTIRO_INSTALLED_DATA_DIR
#define VANTIRO_INSTALLED_DATA_DIR "/usr/local/share/vantiro"
#endif
#ifndef VANTIRO_DATA_DIR_FROM_BIN
#define VANTIRO_DATA_DIR_FROM_BIN "../share/vantiro"
#endif

namespace vantiro {

namespace RenderingResourceBundle {
namespace {

bool isFolder(const std::filesystem::path& path) {
    std::error_code error;
    return std::filesystem::is_directory(path, error);
}

std::optional<std::filesystem::path> executableFolder() {
    std::error_code error;
    // The link is resolved, so a program started through a symbolic link is searched for beside
    // its real file.
    const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
        return std::nullopt;
    return executable.parent_path();
}

SearchPlaces processPlaces() {
    SearchPlaces places;
    // A variable that is set but empty counts as unset.
    if (const char* value = std::getenv(std::string(environmentVariable).c_str()); value != nullptr && *value)
        places.environmentFolder = std::filesystem::path(value);
    places.executableFolder = executableFolder();
    if (places.executableFolder)
        places.installedFolder = installedFolderBeside(*places.executableFolder);
    places.dataFolder = std::filesystem::path(VANTIRO_INSTALLED_DATA_DIR);
    return places;
}

} // namespace

std::optional<std::filesystem::path> locate(const SearchPlaces& places) {
    // An environment folder that does not exist is no error; the search goes on with the other
    // places.
    if (places.environmentFolder && isFolder(*places.environmentFolder))
        return places.environmentFolder;
    for (const auto& folder : {places.executableFolder, places.installedFolder, places.dataFolder}) {
        if (!folder)
            continue;
        std::filesystem::path candidate = *folder / bundleName;
        if (isFolder(candidate))
            return candidate;
    }
    return std::nullopt;
}

std::filesystem::path installedFolderBeside(const std::filesystem::path& executableFolder) {
    // Works on the text of the path alone: "/opt/v/bin" with "../share/vantiro" gives
    // "/opt/v/share/vantiro", whether or not it exists.
    return (executableFolder / VANTIRO_DATA_DIR_FROM_BIN).lexically_normal();
}

std::optional<std::filesystem::path> fileIn(const std::filesystem::path& folder, std::string_view name) {
    if (name.empty() || name.find('/') != std::string_view::npos || name == "." || name == "..")
        return std::nullopt;
    std::filesystem::path path = folder / std::string(name);
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error))
        return std::nullopt;
    return path;
}

const std::filesystem::path& location() {
    // The static is initialised once even when threads race, so later changes to the environment
    // variable have no effect.
    static const std::filesystem::path found = [] {
        std::optional<std::filesystem::path> bundle = locate(processPlaces());
        if (!bundle) {
            std::fprintf(stderr, "unable to find bundle named Morvane_DrawRendering\n");
            std::abort();
        }
        return *bundle;
    }();
    return found;
}

} // namespace RenderingResourceBundle

} // namespace vantiro
