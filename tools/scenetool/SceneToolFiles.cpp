/*
 * Moves whole documents between disk and memory for the tool's commands and turns file errors into
 * printable text. Both ways of writing first compare the output with the input, then leave the
 * replacement to the atomic writer. Streaming opens its file at the first piece, appends each
 * further piece to it, and commits once the producer has reported success. A stream that produced
 * no piece at all falls back on the plain write.
 */
#include "tools/scenetool/SceneToolFiles.hpp"

#include "DrawPersistence/Files/AtomicFileWriter.hpp"
#include "DrawPersistence/Files/DocumentFileReader.hpp"
#include "tools/scenetool/SceneToolText.hpp"

#include <cstring>
#include <filesystem>
#include <optional>
#include <system_error>

namespace vantiro {

namespace SceneToolFiles {

namespace {

// The closing words rest on the writer replacing the destination only with a complete file.
std::string writeFailure(const std::string& out, const FileWriteError& error) {
    return "cannot write " + out + ": " + std::strerror(error.systemError) + "; it is unchanged";
}

} // namespace

std::expected<std::string, std::string> readDocument(const std::string& path, const ExcalidrawCodec& codec) {
    const auto limit = static_cast<std::uint64_t>(codec.limits.maximumDocumentBytes());
    std::expected<std::string, DocumentFileError> bytes =
        DocumentFileReader::read(path, limit, codec.executor);
    if (bytes)
        return std::move(*bytes);
    switch (bytes.error().kind) {
    case DocumentFileError::Kind::unreadable:
        return std::unexpected("cannot read " + path + ": " + std::strerror(bytes.error().systemError));
    case DocumentFileError::Kind::notRegularFile:
        return std::unexpected("cannot read " + path + ": not a regular file");
    // Leaves the switch so that an oversized file is described in the codec's own words. With a
    // limit of 67108864 and one byte more in the file, the text ends "restoreLimitExceeded
    // documentBytes maximum=67108864 observed=67108865".
    case DocumentFileError::Kind::tooLarge:
        break;
    }
    return std::unexpected(
        "cannot read " + path + ": " +
        SceneToolText::error(ExcalidrawCodecError::restoreLimitExceeded(
            {ExcalidrawRestoreLimitKind::documentBytes, codec.limits.maximumDocumentBytes(),
             static_cast<std::int64_t>(bytes.error().size), std::nullopt})));
}

std::expected<void, std::string> writeOutput(const std::string& in, const std::string& out,
                                             std::string_view bytes) {
    std::error_code error;
    // equivalent compares the files behind the names, not the spelling of the paths. It returns
    // false on an error, as when the output does not exist yet, so the error code needs no look.
    if (std::filesystem::equivalent(in, out, error))
        return std::unexpected("will not write " + out + ": it is the input file");
    if (const std::expected<void, FileWriteError> written = AtomicFileWriter::write(out, bytes); !written)
        return std::unexpected(writeFailure(out, written.error()));
    return {};
}

std::expected<bool, std::string>
streamOutput(const std::string& in, const std::string& out,
             const std::function<bool(const std::function<bool(std::string_view)>&)>& produce) {
    std::error_code error;
    if (std::filesystem::equivalent(in, out, error))
        return std::unexpected("will not write " + out + ": it is the input file");
    // Opened at the first bytes, so that a failure before them leaves nothing behind.
    std::optional<Files::AtomicFileStream> file;
    // Holds the first write error. Once it is set, the sink refuses further pieces without
    // touching the file or trying to open it again.
    std::optional<FileWriteError> failed;
    const bool produced = produce([&](std::string_view bytes) {
        if (!file && !failed) {
            std::expected<Files::AtomicFileStream, FileWriteError> opened =
                Files::AtomicFileStream::open(out);
            if (opened)
                file.emplace(std::move(*opened));
            else
                failed = opened.error();
        }
        if (failed)
            return false;
        std::expected<void, FileWriteError> appended = file->append(bytes);
        if (!appended)
            failed = appended.error();
        return appended.has_value();
    });
    // Comes before the test of produced, so a failed write is reported with its reason whatever
    // the producer returned.
    if (failed)
        return std::unexpected(writeFailure(out, *failed));
    if (!produced)
        return false;
    // The producer succeeded without handing over a piece, so no stream was opened. Writing zero
    // bytes still replaces the output, with an empty file.
    if (!file) {
        if (std::expected<void, std::string> written = writeOutput(in, out, {}); !written)
            return std::unexpected(std::move(written.error()));
        return true;
    }
    // Until this call the pieces are not at the destination, which is why the returns above can
    // leave without undoing anything there.
    if (const std::expected<void, FileWriteError> committed = file->commit(); !committed)
        return std::unexpected(writeFailure(out, committed.error()));
    return true;
}

} // namespace SceneToolFiles

} // namespace vantiro
