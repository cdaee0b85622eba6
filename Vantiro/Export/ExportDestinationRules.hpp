// What a chosen export destination must be, beyond what the file dialog checks: a name that ends in the
// chosen format's extension (the dialog would otherwise let PNG bytes replace a file of any other type),
// and never the open document's own file.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace vantiro {

namespace ExportDestinationRules {

// Where the export dialog opens, the first of these that is a folder: the folder of the window's last
// export, the document's folder, the program's last export folder, the user's pictures folder, home.
struct ExportFolderCandidates {
    std::optional<std::string> windowLastExportFolder;
    std::optional<std::string> documentFile;
    std::optional<std::string> programLastExportFolder;
    std::optional<std::string> picturesFolder;
    std::string homeFolder;
};
std::string initialFolder(const ExportFolderCandidates& candidates,
                          const std::function<bool(const std::string&)>& isFolder);
// The folder of an exported file.
std::string folderOf(const std::string& path);

// The path with "." and the extension appended unless its file name already ends in it (ignoring case).
std::string withFormatExtension(const std::string& path, std::string_view filenameExtension);
// Whether the destination names the document's file: the same path once resolved, or the same file
// through a link.
bool isDocumentFile(const std::string& destination, const std::optional<std::string>& documentFile);

} // namespace ExportDestinationRules

} // namespace vantiro
