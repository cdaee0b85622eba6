#include "Platform/Files/AtomicFile.hpp"

#include "Platform/Expected.hpp"
#include "Platform/Random/SecureRandom.hpp"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vantiro {

namespace Files {

namespace {

constexpr int creationAttempts = 16;
// Written bytes are handed to the disk in runs of at least this much.
constexpr std::uint64_t writebackRun = std::uint64_t{1} << 20;

std::unexpected<WriteError> failure(WriteError::Kind kind, int error) {
    return std::unexpected(WriteError{kind, error});
}

// ".name.XXXXXXXXXXXXXXXX.tmp" beside the destination: hidden, and never an existing file, since it is
// created exclusively. Out of line: inlined, g++ 12 misreads the concatenation as an overlapping copy.
[[gnu::noinline]] std::string temporaryPath(const std::filesystem::path& destination) {
    char suffix[17];
    std::snprintf(suffix, sizeof suffix, "%016llx", static_cast<unsigned long long>(SecureRandom::word()));
    return (destination.parent_path() / ("." + destination.filename().string() + "." + suffix + ".tmp"))
        .string();
}

bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ::ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// Makes the rename itself durable; the new contents are in place whether or not this succeeds.
void syncFolder(const std::filesystem::path& destination) {
    const std::filesystem::path folder = destination.parent_path().empty() ? "." : destination.parent_path();
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

std::expected<AtomicFileStream, WriteError> AtomicFileStream::open(const std::string& path) {
    const std::filesystem::path destination(path);
    std::string temporary;
    int fd = -1;
    for (int attempt = 0; attempt < creationAttempts && fd < 0; ++attempt) {
        temporary = temporaryPath(destination);
        fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (fd < 0 && errno != EEXIST)
            return failure(WriteError::Kind::temporaryFileNotCreated, errno);
    }
    if (fd < 0)
        return failure(WriteError::Kind::temporaryFileNotCreated, EEXIST);

    AtomicFileStream stream(path, std::move(temporary), fd);
    struct stat existing {};
    if (::stat(path.c_str(), &existing) == 0 && S_ISREG(existing.st_mode) &&
        ::fchmod(fd, existing.st_mode & 07777) != 0)
        return stream.abandon(WriteError::Kind::writeFailed, errno);
    return stream;
}

AtomicFileStream::AtomicFileStream(std::string path, std::string temporary, int fd)
    : path_(std::move(path)), temporary_(std::move(temporary)), fd_(fd) {}

AtomicFileStream::AtomicFileStream(AtomicFileStream&& other) noexcept
    : path_(std::move(other.path_)), temporary_(std::exchange(other.temporary_, {})),
      fd_(std::exchange(other.fd_, -1)), written_(other.written_), handedToDisk_(other.handedToDisk_) {}

AtomicFileStream& AtomicFileStream::operator=(AtomicFileStream&& other) noexcept {
    if (this != &other) {
        if (!temporary_.empty())
            (void)abandon(WriteError::Kind::writeFailed, 0);
        path_ = std::move(other.path_);
        temporary_ = std::exchange(other.temporary_, {});
        fd_ = std::exchange(other.fd_, -1);
        written_ = other.written_;
        handedToDisk_ = other.handedToDisk_;
    }
    return *this;
}

AtomicFileStream::~AtomicFileStream() {
    if (!temporary_.empty())
        (void)abandon(WriteError::Kind::writeFailed, 0);
}

std::unexpected<WriteError> AtomicFileStream::abandon(WriteError::Kind kind, int error) {
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
    if (!temporary_.empty())
        ::unlink(temporary_.c_str());
    temporary_.clear();
    return failure(kind, error);
}

std::expected<void, WriteError> AtomicFileStream::append(std::string_view bytes) {
    if (fd_ < 0)
        return failure(WriteError::Kind::writeFailed, EBADF);
    if (!writeAll(fd_, bytes))
        return abandon(WriteError::Kind::writeFailed, errno);
    written_ += bytes.size();
    // Starts the write-back of what has piled up without waiting for it; the flush at the commit still
    // waits for every byte, so this changes no guarantee, only how much is left for it.
    if (written_ - handedToDisk_ >= writebackRun) {
        (void)::sync_file_range(fd_, static_cast<off_t>(handedToDisk_),
                                static_cast<off_t>(written_ - handedToDisk_), SYNC_FILE_RANGE_WRITE);
        handedToDisk_ = written_;
    }
    return {};
}

std::expected<void, WriteError> AtomicFileStream::commit() {
    if (fd_ < 0)
        return failure(WriteError::Kind::writeFailed, EBADF);
    if (::fsync(fd_) != 0)
        return abandon(WriteError::Kind::writeFailed, errno);
    const int closed = ::close(fd_);
    fd_ = -1;
    if (closed != 0)
        return abandon(WriteError::Kind::writeFailed, errno);
    if (::rename(temporary_.c_str(), path_.c_str()) != 0)
        return abandon(WriteError::Kind::renameFailed, errno);
    temporary_.clear();
    syncFolder(std::filesystem::path(path_));
    return {};
}

std::expected<void, WriteError> writeAtomically(const std::string& path, std::string_view bytes) {
    AtomicFileStream stream = VANTIRO_TRY(AtomicFileStream::open(path));
    VANTIRO_TRY(stream.append(bytes));
    return stream.commit();
}

} // namespace Files

} // namespace vantiro
