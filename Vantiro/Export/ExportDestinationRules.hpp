// What a chosen export destination must be, beyond what the file dialog checks: a name that ends in the
// chosen format's extension (the dialog would otherwise let PNG bytes replace a file of any other type),
// and never the open document's own file.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vantiro {

namespace ExportDestinationRules {

// The path with "." and the extension appended unless its file name already ends in it (ignoring case).
std::string withFormatExtension(const std::string& path, std::string_view filenameExtension);
// Whether the destination names the document's file: the same path once resolved, or the same file
// through a link.
bool isDocumentFile(const std::string& destination, const std::optional<std::string>& documentFile);

} // namespace ExportDestinationRules

} // namespace vantiro
