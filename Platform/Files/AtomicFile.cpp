#include "Platform/Files/AtomicFile.hpp"

#include "Platform/Expected.hpp"
#include "Platform/Random/SecureRandom.hpp"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <utility>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vantiro {

namespace Files {

namespace {

constexpr int creationAttempts = 16;
constexpr std::size_t temporaryDigits = 16;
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

// The file name is the writer's temporary for the destination's name: "." + name + "." + 16 lowercase hex
// digits + ".tmp".
bool isTemporaryName(std::string_view candidate, std::string_view name) {
    const std::size_t expected = 1 + name.size() + 1 + temporaryDigits + 4;
    if (candidate.size() != expected || !candidate.starts_with(".") || !candidate.ends_with(".tmp") ||
        candidate.substr(1, name.size()) != name || candidate[1 + name.size()] != '.')
        return false;
    for (const char digit : candidate.substr(2 + name.size(), temporaryDigits))
        if (!((digit >= '0' && digit <= '9') || (digit >= 'a' && digit <= 'f')))
            return false;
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
        if (fd < 0)
            continue;
        // Locked for as long as it is written; a cleanup may have taken and removed it between its
        // creation and the lock, which leaves it without a name: then another is made. Where the file
        // system has no locks the write goes on unlocked, and no cleanup can lock (so remove) it there.
        int locked = 0;
        do
            locked = ::flock(fd, LOCK_EX);
        while (locked != 0 && errno == EINTR);
        struct stat created {};
        if (locked == 0 && ::fstat(fd, &created) == 0 && created.st_nlink == 0) {
            ::close(fd);
            fd = -1;
        }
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
    // The lock is held through the rename, so the temporary is never taken for an abandoned one. The
    // contents reached the disk with the fsync, which reports the write errors close would.
    if (::rename(temporary_.c_str(), path_.c_str()) != 0)
        return abandon(WriteError::Kind::renameFailed, errno);
    temporary_.clear();
    ::close(fd_);
    fd_ = -1;
    syncFolder(std::filesystem::path(path_));
    return {};
}

std::expected<void, WriteError> writeAtomically(const std::string& path, std::string_view bytes) {
    AtomicFileStream stream = VANTIRO_TRY(AtomicFileStream::open(path));
    VANTIRO_TRY(stream.append(bytes));
    return stream.commit();
}

std::size_t removeAbandonedTemporaries(const std::string& path) {
    const std::filesystem::path destination(path);
    const std::string name = destination.filename().string();
    if (name.empty())
        return 0;
    const std::filesystem::path folder = destination.parent_path().empty() ? "." : destination.parent_path();
    const int folderFD = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFD < 0)
        return 0;
    DIR* entries = ::fdopendir(folderFD);
    if (entries == nullptr) {
        ::close(folderFD);
        return 0;
    }
    std::size_t removed = 0;
    while (const ::dirent* entry = ::readdir(entries)) {
        if (!isTemporaryName(entry->d_name, name))
            continue;
        const int fd =
            ::openat(folderFD, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
        if (fd < 0)
            continue;
        struct stat opened {};
        struct stat named {};
        // Only a regular file that no writer holds, and still the file of that name once locked.
        if (::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
            ::fstatat(folderFD, entry->d_name, &named, AT_SYMLINK_NOFOLLOW) == 0 &&
            named.st_dev == opened.st_dev && named.st_ino == opened.st_ino &&
            ::unlinkat(folderFD, entry->d_name, 0) == 0)
            ++removed;
        ::close(fd);
    }
    ::closedir(entries);
    return removed;
}

} // namespace Files

} // namespace vantiro
