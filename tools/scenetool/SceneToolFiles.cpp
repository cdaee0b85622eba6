#include "tools/scenetool/SceneToolFiles.hpp"

#include "DrawPersistence/Files/AtomicFileWriter.hpp"
#include "DrawPersistence/Files/DocumentFileReader.hpp"
#include "tools/scenetool/SceneToolText.hpp"

#include <cstring>
#include <filesystem>
#include <system_error>

namespace vantiro {

namespace SceneToolFiles {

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
    if (std::filesystem::equivalent(in, out, error))
        return std::unexpected("will not write " + out + ": it is the input file");
    if (const std::expected<void, FileWriteError> written = AtomicFileWriter::write(out, bytes); !written)
        return std::unexpected("cannot write " + out + ": " + std::strerror(written.error().systemError) +
                               "; it is unchanged");
    return {};
}

} // namespace SceneToolFiles

} // namespace vantiro
