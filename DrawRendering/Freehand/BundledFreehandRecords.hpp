// The provenance note and licence texts of the freehand outline methods, carried as files in the
// rendering resource bundle's Freehand folder.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace vantiro {

namespace BundledFreehandRecords {

// The record with exactly that file name (no extension added) in the process's bundle; absent when the
// bundle lacks it or the name is not a plain file name.
std::optional<std::filesystem::path> url(std::string_view named);
// The same in the Freehand folder of the given bundle folder.
std::optional<std::filesystem::path> url(std::string_view named, const std::filesystem::path& bundle);

} // namespace BundledFreehandRecords

} // namespace vantiro
