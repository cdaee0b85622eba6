/*
 * Picks the folder the export dialog opens in and settles which path an export may write, using
 * path strings and file system queries without any stored state.
 */
#include "Vantiro/Export/ExportDestinationRules.hpp"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

namespace vantiro {

namespace ExportDestinationRules {

std::string initialFolder(const ExportFolderCandidates& candidates,
                          const std::function<bool(const std::string&)>& isFolder) {
    const std::optional<std::string> documentFolder =
        candidates.documentFile ? std::optional<std::string>(folderOf(*candidates.documentFile))
                                : std::nullopt;
    // The array's order is the priority. A document file given without a folder yields an empty
    // string and is skipped; home is returned unchecked.
    for (const std::optional<std::string>* folder :
         {&candidates.windowLastExportFolder, &documentFolder, &candidates.programLastExportFolder,
          &candidates.picturesFolder})
        if (*folder && !(*folder)->empty() && isFolder(**folder))
            return **folder;
    return candidates.homeFolder;
}

std::string folderOf(const std::string& path) {
    return std::filesystem::path(path).parent_path().string();
}

std::string withFormatExtension(const std::string& path, std::string_view filenameExtension) {
    const std::string extension = std::filesystem::path(path).filename().extension().string();
    const auto lower = [](unsigned char c) { return std::tolower(c); };
    // The extra 1 is the dot: ".PNG" has 4 characters against 3 in "png", so "plan.PNG" stays,
    // while "plan.jpg" becomes "plan.jpg.png".
    if (!extension.empty() && extension.size() == filenameExtension.size() + 1 &&
        std::ranges::equal(extension.substr(1), filenameExtension, {}, lower, lower))
        return path;
    return path + "." + std::string(filenameExtension);
}

bool isDocumentFile(const std::string& destination, const std::optional<std::string>& documentFile) {
    if (!documentFile || documentFile->empty() || destination.empty())
        return false;
    std::error_code error;
    if (std::filesystem::equivalent(destination, *documentFile, error))
        return true;
    // equivalent() fails when the destination does not exist yet, so the resolved paths are
    // compared instead; weakly_canonical accepts missing trailing parts.
    const std::filesystem::path a = std::filesystem::weakly_canonical(destination, error);
    if (error)
        return false;
    const std::filesystem::path b = std::filesystem::weakly_canonical(*documentFile, error);
    return !error && a == b;
}

} // namespace ExportDestinationRules

} // namespace vantiro
