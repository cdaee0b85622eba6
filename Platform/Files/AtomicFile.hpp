// Replaces a file with new contents all at once: the bytes go to a new file beside the destination, are
// flushed to disk and only then renamed over it, and the folder is synced, so that a failed or
// interrupted write leaves the old file whole (or no file) and never a partial one, even when the
// destination is the file just read. Documents are saved and exports written through it; an export that
// makes its bytes in pieces hands each to the temporary file as it is ready (`AtomicFileStream`). The new
// file is named ".<name>.<16 hex digits>.tmp" and holds an advisory lock (flock) until it has been renamed,
// so that the temporaries a killed writer left can be told from those being written and removed.
#pragma once

#include <cstddef>
#include <cstdint>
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

// The temporary file of one replacement, written piece by piece: `commit` flushes it, renames it over the
// destination and syncs the folder. A stream dropped before its commit, or one whose append or commit
// failed, removes its temporary and leaves the destination as it was. Written pieces are handed to the
// disk as they accumulate, so that the flush at the end has little left to wait for.
class AtomicFileStream {
public:
    // A new file gets the usual permissions (0666 less the process's umask); a replaced one keeps its
    // permission bits. A symbolic link at the destination is replaced by the file, not followed.
    static std::expected<AtomicFileStream, WriteError> open(const std::string& path);

    AtomicFileStream(AtomicFileStream&& other) noexcept;
    AtomicFileStream& operator=(AtomicFileStream&& other) noexcept;
    AtomicFileStream(const AtomicFileStream&) = delete;
    AtomicFileStream& operator=(const AtomicFileStream&) = delete;
    ~AtomicFileStream();

    // writeFailed, also for every append after a failure or a commit.
    std::expected<void, WriteError> append(std::string_view bytes);
    // writeFailed or renameFailed; once only.
    std::expected<void, WriteError> commit();

private:
    AtomicFileStream(std::string path, std::string temporary, int fd);
    std::unexpected<WriteError> abandon(WriteError::Kind kind, int error);

    std::string path_;
    std::string temporary_;
    int fd_ = -1;
    std::uint64_t written_ = 0;
    std::uint64_t handedToDisk_ = 0;
};

// The stream above with all the bytes at once.
std::expected<void, WriteError> writeAtomically(const std::string& path, std::string_view bytes);

// Removes the temporaries of this destination that a writer left behind (killed while writing): the
// regular files beside it named exactly as the writer names them whose lock no live process holds.
// Nothing else is touched. The number removed.
std::size_t removeAbandonedTemporaries(const std::string& path);

} // namespace Files

} // namespace vantiro
