// Reads a document file whole for the codec, as the application's open and the scene tool do. Only a
// regular file is read: anything else (a FIFO, a device, a folder) is refused before the reader could
// block on it, and the size is checked against the limit before the file is read.
#pragma once

#include "Platform/Concurrency/Executor.hpp"

#include <cstdint>
#include <expected>
#include <string>

namespace vantiro {

struct DocumentFileError {
    enum class Kind {
        // The file could not be opened or read (systemError holds the reason).
        unreadable,
        // The path names something other than a regular file (systemError is EISDIR for a folder).
        notRegularFile,
        // The file holds more than the limit (size holds what was found).
        tooLarge,
    };
    Kind kind;
    // The operating system's error number, for unreadable.
    int systemError = 0;
    std::uint64_t size = 0;

    // Why, as the system words it ("No such file or directory", "Permission denied", "Is a directory"),
    // or "Not a regular file"; empty for tooLarge, whose message says it all.
    std::string reason() const;

    bool operator==(const DocumentFileError&) const = default;
};

namespace DocumentFileReader {

// Given an executor, a large file is read in pieces on several of its threads.
std::expected<std::string, DocumentFileError> read(const std::string& path, std::uint64_t maximumBytes,
                                                   Executor* executor = nullptr);

} // namespace DocumentFileReader

} // namespace vantiro
