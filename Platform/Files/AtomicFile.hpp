// Replaces a file with new contents all at once: the bytes go to a new file beside the destination, are
// flushed to disk and only then renamed over it, and the folder is synced, so that a failed or
// interrupted write leaves the old file whole (or no file) and never a partial one, even when the
// destination is the file just read. Documents are saved and exports written through it. The new file is
// named ".<name>.<16 hex digits>.tmp" and holds an advisory lock (flock) while it is written, so that the
// temporaries a killed writer left can be told from those being written and removed.
#pragma once

#include <cstddef>
#include <expected>
#include <string>
#include <string_view>

namespace vantiro {

namespace Files {

struct WriteError {
    enum class Kind {
        // No temporary file could be made in the destination's folder (a missing folder included).
        temporaryFileNotCreated,
        // Writing or flushing the temporary file failed; it has been removed.
        writeFailed,
        // The temporary file could not be renamed over the destination; it has been removed.
        renameFailed,
    };
    Kind kind;
    // The operating system's error number.
    int systemError = 0;

    bool operator==(const WriteError&) const = default;
};

// A new file gets the usual permissions (0666 less the process's umask); a replaced one keeps its
// permission bits. A symbolic link at the destination is replaced by the file, not followed.
std::expected<void, WriteError> writeAtomically(const std::string& path, std::string_view bytes);

// Removes the temporaries of this destination that a writer left behind (killed while writing): the
// regular files beside it named exactly as the writer names them whose lock no live process holds.
// Nothing else is touched. The number removed.
std::size_t removeAbandonedTemporaries(const std::string& path);

} // namespace Files

} // namespace vantiro
