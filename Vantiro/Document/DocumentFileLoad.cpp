/*
 * Loads a document in a fixed order: identity, bytes, then decode, with the first failure returned
 * as a DocumentError. The result starts with an empty scene of default settings, which is replaced
 * only once the decode succeeds.
 */
#include "Vantiro/Document/DocumentFileLoad.hpp"

#include "DrawPersistence/Codec/ExcalidrawRestoreLimits.hpp"
#include "DrawPersistence/Files/AtomicFileWriter.hpp"
#include "DrawPersistence/Files/DocumentFileReader.hpp"

#include <cstdint>

namespace vantiro {

std::expected<LoadedDocumentFile, DocumentError> loadDocumentFile(const std::string& path,
                                                                  const DocumentDependencies& dependencies,
                                                                  const RestoreCancellation& cancellation) {
    const auto limit = static_cast<std::uint64_t>(ExcalidrawRestoreLimits::defaults().maximumDocumentBytes());
    LoadedDocumentFile loaded{Scene(DocumentSettings::defaults()), {}, FileIdentity::of(path)};
    std::expected<std::string, DocumentFileError> bytes =
        DocumentFileReader::read(path, limit, dependencies.executor);
    if (!bytes) {
        // What is not a regular file has no contents to read; a file over the limit is the codec's
        // limitExceeded, found before a byte is read.
        return std::unexpected(DocumentError::reading(bytes.error()));
    }
    // Runs only after a successful read, so a path that could not be read returns before this
    // step.
    AtomicFileWriter::removeAbandonedTemporaries(path);
    // Only the decode is given the cancellation, so a request made during the read can take effect
    // here at the earliest.
    std::expected<DocumentRestoreResult, ExcalidrawCodecError> restored =
        dependencies.codec->decode(*bytes, dependencies.providers, cancellation);
    if (!restored)
        return std::unexpected(DocumentError::decoding(restored.error()));
    loaded.scene = std::move(restored->scene);
    loaded.diagnostics = std::move(restored->diagnostics);
    return loaded;
}

} // namespace vantiro
