// Saves a document all at once through the platform's atomic file write, so that a failed or interrupted
// save leaves the old file whole (or no file) and never a partial one, even when the destination is the
// file just read.
#pragma once

#include "Platform/Files/AtomicFile.hpp"

#include <cstddef>
#include <expected>
#include <string>
#include <string_view>

namespace vantiro {

using FileWriteError = Files::WriteError;

namespace AtomicFileWriter {

// A new file gets the usual permissions (0666 less the process's umask); a replaced one keeps its
// permission bits. A symbolic link at the destination is replaced by the file, not followed.
inline std::expected<void, FileWriteError> write(const std::string& path, std::string_view bytes) {
    return Files::writeAtomically(path, bytes);
}

// The temporaries of saves of this file that a killed program left beside it (never one being written,
// never any other file); the number removed.
inline std::size_t removeAbandonedTemporaries(const std::string& path) {
    return Files::removeAbandonedTemporaries(path);
}

} // namespace AtomicFileWriter

} // namespace vantiro
