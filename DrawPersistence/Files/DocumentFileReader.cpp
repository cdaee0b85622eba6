#include "DrawPersistence/Files/DocumentFileReader.hpp"

#include "Platform/Files/FileDescriptor.hpp"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vantiro {

namespace {

std::unexpected<DocumentFileError> unreadable(int error) {
    return std::unexpected(DocumentFileError{DocumentFileError::Kind::unreadable, error, 0});
}

std::unexpected<DocumentFileError> tooLarge(std::uint64_t size) {
    return std::unexpected(DocumentFileError{DocumentFileError::Kind::tooLarge, 0, size});
}

// Files from this size on are read in pieces on several threads: most of the time of reading a large
// document goes to the system filling fresh pages, which the threads do side by side.
constexpr std::uint64_t piecewiseFileBytes = std::uint64_t{4} << 20;
constexpr std::size_t filePieceBytes = std::size_t{512} << 10;
constexpr int mostFileReadThreads = 8;

// Reads bytes [offset, offset + size) of the file into `into`; false when the file ended early or a read
// failed (the caller then reads the file again in turn, which reports what it finds).
bool readPieceAt(int fd, char* into, std::size_t size, std::uint64_t offset) {
    std::size_t done = 0;
    while (done < size) {
        const ::ssize_t got = ::pread(fd, into + done, size - done, static_cast<::off_t>(offset + done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        done += static_cast<std::size_t>(got);
    }
    return true;
}

// The first `size` bytes of the file into `into`, piece by piece on several threads; false when any
// piece could not be read whole. The file's own position is left at the start.
bool readPiecewise(int fd, char* into, std::uint64_t size, Executor& executor) {
    const std::size_t pieces = static_cast<std::size_t>((size + filePieceBytes - 1) / filePieceBytes);
    std::atomic<bool> whole{true};
    executor.run(
        pieces,
        [&](std::size_t piece) {
            const std::uint64_t offset = std::uint64_t{piece} * filePieceBytes;
            const std::size_t length =
                static_cast<std::size_t>(std::min<std::uint64_t>(filePieceBytes, size - offset));
            if (!readPieceAt(fd, into + offset, length, offset))
                whole.store(false, std::memory_order_relaxed);
        },
        mostFileReadThreads);
    return whole.load();
}

} // namespace

std::string DocumentFileError::reason() const {
    switch (kind) {
    case Kind::unreadable:
        return std::generic_category().message(systemError);
    case Kind::notRegularFile:
        return systemError != 0 ? std::generic_category().message(systemError) : "Not a regular file";
    case Kind::tooLarge:
        return {};
    }
    return {};
}

namespace DocumentFileReader {

std::expected<std::string, DocumentFileError> read(const std::string& path, std::uint64_t maximumBytes,
                                                   Executor* executor) {
    // Opening a FIFO for reading waits for a writer unless the open does not block; a regular file reads
    // the same either way, so blocking is turned back on only once the file is known to be one.
    const Files::FileDescriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (file.get() < 0)
        return unreadable(errno);
    struct stat status {};
    if (::fstat(file.get(), &status) != 0)
        return unreadable(errno);
    if (!S_ISREG(status.st_mode))
        return std::unexpected(DocumentFileError{DocumentFileError::Kind::notRegularFile,
                                                 S_ISDIR(status.st_mode) ? EISDIR : 0, 0});
    const int flags = ::fcntl(file.get(), F_GETFL);
    if (flags < 0 || ::fcntl(file.get(), F_SETFL, flags & ~O_NONBLOCK) != 0)
        return unreadable(errno);

    const auto size = static_cast<std::uint64_t>(status.st_size);
    if (size > maximumBytes)
        return tooLarge(size);
    // One byte more than the size is asked for (never more than the limit plus one), so that a file that
    // grew since it was measured is read to the end or refused, never cut short.
    const std::uint64_t wanted = (size < maximumBytes ? size : maximumBytes) + 1;
    // Left unfilled: the read writes every byte that is kept.
    std::string bytes;
    bytes.resize_and_overwrite(static_cast<std::size_t>(wanted),
                               [](char*, std::size_t size) { return size; });
    std::size_t filled = 0;
    // Read whole as measured, the file is then read on from where it was said to end, so that one that
    // grew is still read to the end or refused.
    if (executor != nullptr && size >= piecewiseFileBytes && size < wanted &&
        readPiecewise(file.get(), bytes.data(), size, *executor) &&
        ::lseek(file.get(), static_cast<::off_t>(size), SEEK_SET) == static_cast<::off_t>(size))
        filled = static_cast<std::size_t>(size);
    while (filled < bytes.size()) {
        const ::ssize_t got = ::read(file.get(), bytes.data() + filled, bytes.size() - filled);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return unreadable(errno);
        }
        if (got == 0)
            break;
        filled += static_cast<std::size_t>(got);
        if (filled == bytes.size() && filled <= maximumBytes)
            bytes.resize(std::min<std::uint64_t>(bytes.size() * 2, maximumBytes + 1));
    }
    bytes.resize(filled);
    if (bytes.size() > maximumBytes)
        return tooLarge(bytes.size());
    return bytes;
}

} // namespace DocumentFileReader

} // namespace vantiro
