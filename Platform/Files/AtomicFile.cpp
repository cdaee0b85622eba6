#include "Platform/Files/AtomicFile.hpp"

#include "Platform/Random/SecureRandom.hpp"

#include <cerrno>
#include <cstdio>
#include <filesystem>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vantiro {

namespace Files {

namespace {

constexpr int creationAttempts = 16;

std::unexpected<WriteError> failure(WriteError::Kind kind, int error) {
    return std::unexpected(WriteError{kind, error});
}

// ".name.XXXXXXXXXXXXXXXX.tmp" beside the destination: hidden, and never an existing file, since it is
// created exclusively.
std::string temporaryPath(const std::filesystem::path& destination) {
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

std::expected<void, WriteError> writeAtomically(const std::string& path, std::string_view bytes) {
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

    const auto abandon = [&](WriteError::Kind kind, int error) {
        if (fd >= 0)
            ::close(fd);
        ::unlink(temporary.c_str());
        return failure(kind, error);
    };
    struct stat existing {};
    if (::stat(path.c_str(), &existing) == 0 && S_ISREG(existing.st_mode) &&
        ::fchmod(fd, existing.st_mode & 07777) != 0)
        return abandon(WriteError::Kind::writeFailed, errno);
    if (!writeAll(fd, bytes) || ::fsync(fd) != 0)
        return abandon(WriteError::Kind::writeFailed, errno);
    const int closed = ::close(fd);
    fd = -1;
    if (closed != 0)
        return abandon(WriteError::Kind::writeFailed, errno);
    if (::rename(temporary.c_str(), path.c_str()) != 0)
        return abandon(WriteError::Kind::renameFailed, errno);
    syncFolder(destination);
    return {};
}

} // namespace Files

} // namespace vantiro
