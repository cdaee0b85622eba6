// What tells one state of a file from another without reading it: its device and inode (a file replaced by
// another program's save is a new file), size and modification time. A document remembers it when it reads
// its file and after each save, and compares it before replacing the file.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace vantiro {

struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t size = 0;
    std::int64_t modifiedSeconds = 0;
    std::int64_t modifiedNanoseconds = 0;

    // The file at the path as it stands (following links); none when there is nothing there to stat.
    static std::optional<FileIdentity> of(const std::string& path);

    bool operator==(const FileIdentity&) const = default;
};

// Whether the file exists and is read-only: no one may write it, or the user may not.
bool isReadOnlyFile(const std::string& path);

} // namespace vantiro
