// Reading a document's file into a restored scene, before any store or window exists: the file's identity,
// its bytes within the codec's byte limit (what is not a regular file is refused before reading, a FIFO is
// never waited on), then the codec's decode and restore. It touches no main-thread object, so it runs on
// any thread; the application runs it off the main thread while the document's window already shows.
#pragma once

#include "DrawModel/Scene/Scene.hpp"
#include "DrawPersistence/Codec/DocumentDiagnostic.hpp"
#include "DrawPersistence/Codec/RestoreCancellation.hpp"
#include "Vantiro/Document/DocumentDependencies.hpp"
#include "Vantiro/Document/DocumentError.hpp"
#include "Vantiro/Document/FileIdentity.hpp"

#include <expected>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vantiro {

struct LoadedDocumentFile {
    Scene scene;
    std::vector<DocumentDiagnostic> diagnostics;
    // Taken before the file was read: a change made while it was read shows as a change at the next save.
    std::optional<FileIdentity> identity;
};

// Reads and restores the file at the path; a cancelled load ends with `cancelled`.
std::expected<LoadedDocumentFile, DocumentError>
loadDocumentFile(const std::string& path, const DocumentDependencies& dependencies,
                 const RestoreCancellation& cancellation = RestoreCancellation::never());

// The load as a collaborator, so that a test may hold it up.
using DocumentFileLoad = std::function<std::expected<LoadedDocumentFile, DocumentError>(
    const std::string& path, const DocumentDependencies& dependencies,
    const RestoreCancellation& cancellation)>;

} // namespace vantiro
