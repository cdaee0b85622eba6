// Reads a file whole only after its size has been checked against a limit, so that an oversized
// document is refused without being read.
#pragma once

#include <cstdint>
#include <expected>
#include <string>

namespace vantiro {

struct BoundedFileError {
    enum class Kind { unreadable, tooLarge };
    Kind kind;
    // The file's size, for tooLarge.
    std::uint64_t size = 0;
};

std::expected<std::string, BoundedFileError> readBoundedFile(const std::string& path,
                                                             std::uint64_t maximumBytes);

} // namespace vantiro
