#include "DrawPersistence/Files/DocumentFileReader.hpp"

#include <algorithm>
#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vantiro {

namespace {

class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    int get() const { return fd_; }

private:
    int fd_;
};

std::unexpected<DocumentFileError> unreadable(int error) {
    return std::unexpected(DocumentFileError{DocumentFileError::Kind::unreadable, error, 0});
}

std::unexpected<DocumentFileError> tooLarge(std::uint64_t size) {
    return std::unexpected(DocumentFileError{DocumentFileError::Kind::tooLarge, 0, size});
}

} // namespace

namespace DocumentFileReader {

std::expected<std::string, DocumentFileError> read(const std::string& path, std::uint64_t maximumBytes) {
    // Opening a FIFO for reading waits for a writer unless the open does not block; a regular file reads
    // the same either way, so blocking is turned back on only once the file is known to be one.
    const Descriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (file.get() < 0)
        return unreadable(errno);
    struct stat status {};
    if (::fstat(file.get(), &status) != 0)
        return unreadable(errno);
    if (!S_ISREG(status.st_mode))
        return std::unexpected(DocumentFileError{DocumentFileError::Kind::notRegularFile, 0, 0});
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
