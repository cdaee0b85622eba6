// Reading a document file for the codec and replacing one with a save: only regular files are read and
// nothing blocks on anything else; a save replaces the destination whole or leaves it as it was.
#include "DrawPersistence/Files/AtomicFileWriter.hpp"
#include "DrawPersistence/Files/DocumentFileReader.hpp"
#include "Platform/Concurrency/Executor.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vantiro {

namespace {

namespace fs = std::filesystem;

// A fresh folder for one test, removed with everything in it afterwards.
class Folder {
public:
    Folder() {
        std::string pattern = (fs::temp_directory_path() / "vantiro-files-XXXXXX").string();
        EXPECT_NE(::mkdtemp(pattern.data()), nullptr);
        path_ = pattern;
    }
    ~Folder() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    std::string at(const std::string& name) const { return (path_ / name).string(); }
    std::vector<std::string> names() const {
        std::vector<std::string> found;
        for (const fs::directory_entry& entry : fs::directory_iterator(path_))
            found.push_back(entry.path().filename().string());
        return found;
    }

private:
    fs::path path_;
};

void put(const std::string& path, const std::string& contents) {
    std::ofstream(path, std::ios::binary) << contents;
}

std::string contents(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// For the length of a scope, files this process writes stop growing at `bytes`, and a write past that
// fails instead of ending the process.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limited = saved_;
        limited.rlim_cur = bytes;
        EXPECT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previousHandler_);
    }

private:
    rlimit saved_{};
    void (*previousHandler_)(int);
};

TEST(DocumentFileReader, ReadsRegularFilesWithinTheLimitAndRefusesEverythingElseWithoutWaiting) {
    const Folder folder;
    put(folder.at("ten.json"), "0123456789");
    put(folder.at("empty.json"), "");
    // Large files are read in pieces side by side; every byte must land in its place.
    std::string large(std::size_t{5} << 20, ' ');
    for (std::size_t i = 0; i < large.size(); ++i)
        large[i] = static_cast<char>('a' + (i * 7 + i / 4093) % 26);
    put(folder.at("large.json"), large);
    fs::create_directory(folder.at("folder.json"));
    // Opening a FIFO for reading would wait for a writer that never comes.
    ASSERT_EQ(::mkfifo(folder.at("pipe.json").c_str(), 0600), 0);
    using Kind = DocumentFileError::Kind;
    struct Case {
        const char* label;
        std::string path;
        std::uint64_t limit;
        std::optional<DocumentFileError> failure; // none: reads the whole file
    };
    const Case cases[] = {
        {"a regular file", folder.at("ten.json"), 100, std::nullopt},
        {"exactly the limit", folder.at("ten.json"), 10, std::nullopt},
        {"an empty file", folder.at("empty.json"), 10, std::nullopt},
        {"one byte over the limit", folder.at("ten.json"), 9, DocumentFileError{Kind::tooLarge, 0, 10}},
        {"a large file", folder.at("large.json"), std::uint64_t{16} << 20, std::nullopt},
        {"a large file exactly the limit", folder.at("large.json"), std::uint64_t{5} << 20, std::nullopt},
        {"a large file over the limit", folder.at("large.json"), (std::uint64_t{5} << 20) - 1,
         DocumentFileError{Kind::tooLarge, 0, std::uint64_t{5} << 20}},
        {"a FIFO", folder.at("pipe.json"), 100, DocumentFileError{Kind::notRegularFile}},
        {"a folder", folder.at("folder.json"), 100, DocumentFileError{Kind::notRegularFile, EISDIR}},
        {"a device", "/dev/zero", 100, DocumentFileError{Kind::notRegularFile}},
        {"no such file", folder.at("missing.json"), 100, DocumentFileError{Kind::unreadable, ENOENT}},
    };
    Executor executor(4);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const std::expected<std::string, DocumentFileError> read =
            DocumentFileReader::read(c.path, c.limit, &executor);
        if (c.failure) {
            ASSERT_FALSE(read.has_value());
            EXPECT_EQ(read.error(), *c.failure);
        } else {
            ASSERT_TRUE(read.has_value());
            EXPECT_EQ(*read, contents(c.path));
        }
    }
}

TEST(AtomicFileWriter, ReplacesTheDestinationWholeAndLeavesNothingBeside) {
    const Folder folder;
    const std::string path = folder.at("drawing.excalidraw");
    ASSERT_TRUE(AtomicFileWriter::write(path, "first").has_value());
    EXPECT_EQ(contents(path), "first");

    // A private file stays private when it is replaced.
    ASSERT_EQ(::chmod(path.c_str(), 0600), 0);
    ASSERT_TRUE(AtomicFileWriter::write(path, "second, longer").has_value());
    EXPECT_EQ(contents(path), "second, longer");
    struct stat status {};
    ASSERT_EQ(::stat(path.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0600u);
    EXPECT_EQ(folder.names(), std::vector<std::string>{"drawing.excalidraw"});
}

TEST(AtomicFileWriter, AFailedWriteLeavesTheOldFileWholeAndRemovesItsTemporaryFile) {
    const Folder folder;
    const std::string path = folder.at("drawing.excalidraw");
    put(path, "the old drawing");
    fs::create_directory(folder.at("taken"));
    using Kind = FileWriteError::Kind;
    struct Case {
        const char* label;
        std::string destination;
        Kind failure;
    };
    const Case cases[] = {
        {"the disk fills up halfway", path, Kind::writeFailed},
        {"a folder stands at the destination", folder.at("taken"), Kind::renameFailed},
        {"the folder does not exist", folder.at("gone/drawing.excalidraw"), Kind::temporaryFileNotCreated},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        std::expected<void, FileWriteError> written;
        {
            std::optional<FileSizeLimit> limit;
            if (c.failure == Kind::writeFailed)
                limit.emplace(8);
            written = AtomicFileWriter::write(c.destination, std::string(4096, 'x'));
        }
        ASSERT_FALSE(written.has_value());
        EXPECT_EQ(written.error().kind, c.failure);
        EXPECT_EQ(contents(path), "the old drawing");
        std::vector<std::string> names = folder.names();
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, (std::vector<std::string>{"drawing.excalidraw", "taken"}));
    }
}

// A save killed halfway leaves its hidden temporary beside the document. Those of this document that no
// writer holds go; one that a writer holds, and everything merely named like one, stay.
TEST(AtomicFileWriter, RemovesOnlyTheAbandonedTemporariesOfItsOwnFile) {
    const Folder folder;
    const std::string path = folder.at("040-k8s.excalidraw");
    put(path, "the drawing");
    const std::string abandoned = ".040-k8s.excalidraw.0123456789abcdef.tmp";
    const std::string alsoAbandoned = ".040-k8s.excalidraw.fedcba9876543210.tmp";
    const std::string held = ".040-k8s.excalidraw.00000000000000aa.tmp";
    const std::vector<std::string> lookAlikes = {
        ".040-k8s.excalidraw.0123456789ABCDEF.tmp", // not the writer's digits
        ".040-k8s.excalidraw.0123456789abcde.tmp",  // one digit short
        ".040-k8s.excalidraw.0123456789abcdef.tmp~",
        "040-k8s.excalidraw.0123456789abcdef.tmp", // not hidden
        ".other.excalidraw.0123456789abcdef.tmp",  // another document's
        ".040-k8s.excalidraw.tmp",
        ".040-k8s.excalidraw.1111111111111111.tmp", // a folder (made below)
        ".040-k8s.excalidraw.2222222222222222.tmp", // a link to the document (made below)
    };
    for (const std::string& name : {abandoned, alsoAbandoned, held})
        put(folder.at(name), "part of a save");
    for (std::size_t index = 0; index + 2 < lookAlikes.size(); ++index)
        put(folder.at(lookAlikes[index]), "someone else's");
    fs::create_directory(folder.at(lookAlikes[lookAlikes.size() - 2]));
    fs::create_symlink(path, folder.at(lookAlikes.back()));
    const int writer = ::open(folder.at(held).c_str(), O_WRONLY | O_CLOEXEC);
    ASSERT_GE(writer, 0);
    ASSERT_EQ(::flock(writer, LOCK_EX), 0);

    EXPECT_EQ(AtomicFileWriter::removeAbandonedTemporaries(path), 2u);
    ::close(writer);

    std::vector<std::string> expected = lookAlikes;
    expected.push_back("040-k8s.excalidraw");
    expected.push_back(held);
    std::sort(expected.begin(), expected.end());
    std::vector<std::string> names = folder.names();
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, expected);
    EXPECT_EQ(contents(path), "the drawing");
}

} // namespace

} // namespace vantiro
