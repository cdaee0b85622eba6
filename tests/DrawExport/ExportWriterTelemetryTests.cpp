/*
 * Checks that an export reaches the disk whole or not at all, and that the telemetry text stays
 * exact. The disk tests work in a private folder, wiped before and after, and write through the
 * one-call writer or through a stream that is opened, fed and committed. They then read back the
 * destination, its permissions and the folder's listing, which is what would reveal a temporary
 * file left behind. The telemetry test compares messages word for word and gathers log records in
 * a test sink that has to stand before the first interval begins.
 */
#include "DrawExport/Files/AtomicExportWriter.hpp"
#include "DrawExport/Telemetry/ExportTelemetry.hpp"
#include "Platform/Log/LogSink.hpp"
#include "Platform/Log/TestSink.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <sys/stat.h>

using namespace vantiro;

namespace {

namespace fs = std::filesystem;

struct ExportWriterFolder {
    fs::path path;
    ExportWriterFolder() {
        // The process id keeps parallel runs apart and the test name keeps tests of one run apart,
        // so a listing holds nothing but this test's files.
        path = fs::temp_directory_path() / ("vantiro-export-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that died early never reached the destructor, so a folder left under the same name
        // is cleared first.
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~ExportWriterFolder() { fs::remove_all(path); }
    std::vector<std::string> entries() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(path))
            names.push_back(entry.path().filename().string());
        // A directory iterator gives its entries in no fixed order; sorting lets the tests compare
        // whole lists.
        std::sort(names.begin(), names.end());
        return names;
    }
};

// Gives an empty string for a file that cannot be opened as well as for an empty one, so emptiness
// is checked with fs::file_size instead.
std::string exportWriterContents(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

TEST(AtomicExportWriter, ReplacesWholeOrLeavesTheDestinationAsItWas) {
    const ExportWriterFolder folder;
    const AtomicExportWriter writer;
    const fs::path destination = folder.path / "drawing.png";
    ASSERT_TRUE(writer.write("", destination.string()).has_value());
    EXPECT_EQ(fs::file_size(destination), 0u);
    ASSERT_TRUE(writer.write("new picture", destination.string()).has_value());
    EXPECT_EQ(exportWriterContents(destination), "new picture");
    const fs::perms created = fs::status(destination).permissions();
    // The mask can only be read by setting it, so it is put back at once; it belongs to the whole
    // process. With a mask of 022 the expected mode is 0666 & ~022 = 0644.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    EXPECT_EQ(static_cast<mode_t>(created), 0666 & ~mask);

    // The rename fails (a folder stands at the destination): nothing partial is left, and no temporary.
    const fs::path occupied = folder.path / "occupied.png";
    fs::create_directories(occupied / "inside");
    // The megabyte goes to the temporary file without trouble; EISDIR comes from the last step,
    // renaming a file onto a folder.
    EXPECT_EQ(writer.write(std::string(1 << 20, 'x'), occupied.string()).error(),
              (ExportWriteError{ExportWriteError::Kind::temporaryWriteFailed, EISDIR}));
    EXPECT_TRUE(fs::is_directory(occupied / "inside"));
    EXPECT_EQ(folder.entries(), (std::vector<std::string>{"drawing.png", "occupied.png"}));

    // A missing folder fails and creates nothing.
    EXPECT_FALSE(writer.write("x", (folder.path / "missing" / "a.png").string()).has_value());
    EXPECT_FALSE(fs::exists(folder.path / "missing"));

    // A replaced file system that refuses each write shows how errors are passed on: writeFailed
    // becomes temporaryWriteFailed and the system's number comes through unchanged.
    const AtomicExportWriter refusing{ExportFileSystem{[](std::string_view, const std::string&) {
        return std::expected<void, Files::WriteError>(
            std::unexpected(Files::WriteError{Files::WriteError::Kind::writeFailed, 28}));
    }}};
    EXPECT_EQ(refusing.write("bytes", destination.string()).error(),
              (ExportWriteError{ExportWriteError::Kind::temporaryWriteFailed, 28}));
    EXPECT_EQ(exportWriterContents(destination), "new picture");
}

// Written in pieces, the destination keeps its old contents until the commit, and a stream that fails or
// is dropped uncommitted leaves it as it was with nothing beside it.
TEST(ExportFileSystem, AStreamReplacesTheDestinationOnlyAtItsCommit) {
    const ExportWriterFolder folder;
    const ExportFileSystem live = ExportFileSystem::live();
    ASSERT_TRUE(live.openAtomically);
    const fs::path destination = folder.path / "drawing.png";
    ASSERT_TRUE(AtomicExportWriter{}.write("old picture", destination.string()).has_value());
    ::chmod(destination.c_str(), 0640);

    // Past a megabyte, so that the written pieces are handed to the disk before the commit.
    const std::string large(3 << 20, 'p');
    {
        // The inner scope ends the stream's life before the folder is listed, so its cleanup is
        // covered too.
        const std::unique_ptr<ExportFileStream> stream = live.openAtomically(destination.string());
        ASSERT_TRUE(stream);
        ASSERT_TRUE(stream->append("new "));
        ASSERT_TRUE(stream->append(large));
        EXPECT_EQ(exportWriterContents(destination), "old picture");
        EXPECT_EQ(folder.entries().size(), 2u) << "the temporary file beside the destination";
        ASSERT_TRUE(stream->commit());
        // A commit uses the stream up: later bytes and a second commit are both refused, and the
        // committed file stays as it is.
        EXPECT_FALSE(stream->append("late"));
        EXPECT_FALSE(stream->commit());
    }
    // Compared inside EXPECT_TRUE because EXPECT_EQ would print both strings of over three
    // megabytes on a mismatch.
    EXPECT_TRUE(exportWriterContents(destination) == "new " + large);
    // The mode set on the old file, 0640, has to survive although the rename puts a new file in
    // its place.
    EXPECT_EQ(fs::status(destination).permissions() & fs::perms::all, fs::perms(0640));
    EXPECT_EQ(folder.entries(), std::vector<std::string>{"drawing.png"});

    {
        // Never committed: leaving the scope has to remove the temporary file and keep the earlier
        // contents.
        const std::unique_ptr<ExportFileStream> dropped = live.openAtomically(destination.string());
        ASSERT_TRUE(dropped->append("half a picture"));
    }
    EXPECT_TRUE(exportWriterContents(destination) == "new " + large);
    EXPECT_EQ(folder.entries(), std::vector<std::string>{"drawing.png"});

    // Nothing is made before the first bytes: a missing folder fails there and creates nothing.
    const std::unique_ptr<ExportFileStream> nowhere =
        live.openAtomically((folder.path / "missing" / "a.png").string());
    EXPECT_FALSE(nowhere->append("x"));
    EXPECT_EQ(nowhere->systemError(), ENOENT);
    EXPECT_FALSE(nowhere->commit());
    EXPECT_FALSE(fs::exists(folder.path / "missing"));

    // The rename fails (a folder stands at the destination): the folder stays and the temporary goes.
    const fs::path occupied = folder.path / "occupied.png";
    fs::create_directories(occupied / "inside");
    // The temporary lies beside the destination, so appending works and the error number stays 0
    // until the commit tries the rename. The stream is still alive when the folder is listed, so
    // the failed commit itself has to clear up, not the destructor.
    const std::unique_ptr<ExportFileStream> blocked = live.openAtomically(occupied.string());
    ASSERT_TRUE(blocked->append(large));
    EXPECT_EQ(blocked->systemError(), 0);
    EXPECT_FALSE(blocked->commit());
    EXPECT_EQ(blocked->systemError(), EISDIR);
    EXPECT_TRUE(fs::is_directory(occupied / "inside"));
    EXPECT_EQ(folder.entries(), (std::vector<std::string>{"drawing.png", "occupied.png"}));

    // A commit of no bytes at all makes an empty file.
    const std::unique_ptr<ExportFileStream> empty = live.openAtomically((folder.path / "empty.png").string());
    // Since a stream makes its file with the first bytes, a commit without an append has to create
    // it by itself.
    ASSERT_TRUE(empty->commit());
    EXPECT_EQ(fs::file_size(folder.path / "empty.png"), 0u);
}

TEST(ExportTelemetry, TextsAndIntervalNamesAreExact) {
    ExportReport report;
    report.formatID = {"png"};
    report.elementCount = 3;
    report.pixelWidth = 400;
    report.pixelHeight = 300;
    report.bitmapByteCount = 480000;
    report.byteCount = 12345;
    EXPECT_EQ(
        ExportTelemetry::completionMessage(report),
        "export completed format=png elements=3 omissions=0 rejected=0 sanitized=0 fonts=0 pixels=400x300 "
        "bitmap=480000 bytes=12345 notices=0");
    // The completion message gives the number of notices, not their text: two entries end it with
    // "notices=2".
    report.notices = {ExportNotice::omittedElements(1), ExportNotice::canvasColorFallback()};
    EXPECT_TRUE(ExportTelemetry::completionMessage(report).ends_with(" notices=2"));
    EXPECT_EQ(ExportTelemetry::failureMessage(ExportPhase::destinationWrite, {"svg"}),
              "export failed format=svg phase=destination-write");
    // The raw value is the hyphenated text used in messages; the enumerator's own spelling is not
    // accepted.
    EXPECT_EQ(ExportPhases::fromRawValue("destinationWrite"), std::nullopt);
    EXPECT_EQ(ExportPhases::fromRawValue("destination-write"), ExportPhase::destinationWrite);

    const auto sink = std::make_shared<Log::TestSink>();
    const Log::ScopedSink guard(sink);
    ExportTelemetry::Interval preparation = ExportTelemetry::begin(ExportPhase::preparation);
    ExportTelemetry::end(preparation, report);
    ExportTelemetry::Interval write = ExportTelemetry::begin(ExportPhase::destinationWrite);
    ExportTelemetry::end(write, 0, 0);
    ExportTelemetry::logCompleted(report);
    ExportTelemetry::logFailure(ExportPhase::encoding, {"png"});
    const std::vector<Log::Record> records = sink->records("com.vantiro.mac.export", "export");
    // Each of the two intervals logs a record at its beginning and one at its end, followed by the
    // completion and the failure: 2 + 2 + 1 + 1 = 6. Index 3 is therefore the end of the write,
    // whose text carries just the two counts it was given.
    ASSERT_EQ(records.size(), 6u);
    EXPECT_EQ(records[0].intervalName, "preparation");
    EXPECT_EQ(records[1].intervalName, "encoding");
    EXPECT_EQ(records[1].message, "format=png elements=3 omissions=0 rejected=0 sanitized=0 fonts=0 "
                                  "pixels=400x300 bitmap=480000 bytes=12345");
    EXPECT_EQ(records[3].intervalName, "destination-write");
    EXPECT_EQ(records[3].message, "elements=0 omissions=0");
    EXPECT_EQ(records[4].level, Log::Level::info);
    EXPECT_EQ(records[4].message, ExportTelemetry::completionMessage(report));
    EXPECT_EQ(records[5].level, Log::Level::error);
    EXPECT_EQ(records[5].message, "export failed format=png phase=encoding");
}

} // namespace
