/*
 * Reads a regular file into a string after holding its size against the caller's limit, and
 * reports a file it cannot open, query or read as unreadable.
 */
#include "tools/scenetool/BoundedFile.hpp"

#include <cstdio>
#include <memory>
#include <sys/stat.h>

namespace vantiro {

std::expected<std::string, BoundedFileError> readBoundedFile(const std::string& path,
                                                             std::uint64_t maximumBytes) {
    // unique_ptr does not call its deleter on a null pointer, so a failed open needs no cleanup of
    // its own.
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
    struct stat status {};
    // The null test must come first, since fileno needs an open stream. fstat then describes the
    // opened file itself, whatever the path names by now.
    if (!file || ::fstat(fileno(file.get()), &status) != 0 || !S_ISREG(status.st_mode))
        return std::unexpected(BoundedFileError{BoundedFileError::Kind::unreadable});
    const auto size = static_cast<std::uint64_t>(status.st_size);
    if (size > maximumBytes)
        return std::unexpected(BoundedFileError{BoundedFileError::Kind::tooLarge, size});
    // One byte more than the limit is asked for, so that a file that grew since the check is still refused.
    std::string bytes(static_cast<std::size_t>(maximumBytes < size + 1 ? maximumBytes + 1 : size + 1), '\0');
    const std::size_t read = std::fread(bytes.data(), 1, bytes.size(), file.get());
    // A short count from fread can mean end of file or an error; ferror tells them apart.
    if (std::ferror(file.get()))
        return std::unexpected(BoundedFileError{BoundedFileError::Kind::unreadable});
    bytes.resize(read);
    if (bytes.size() > maximumBytes)
        return std::unexpected(BoundedFileError{BoundedFileError::Kind::tooLarge, bytes.size()});
    return bytes;
}

} // namespace vantiro
