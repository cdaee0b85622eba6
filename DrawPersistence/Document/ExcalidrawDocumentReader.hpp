// The read path of the Excalidraw document codec: bytes to a restored scene and the repairs made, under
// the restore limits and a cancellation polled between steps. Size is checked before the bytes are
// parsed, depth while they are parsed, and strings and counts on the raw tree before any element is built.
#pragma once

#include "DrawModel/JSON/JSONValue.hpp"
#include "DrawModel/Values/ElementProviders.hpp"
#include "DrawPersistence/Codec/DocumentRestoreResult.hpp"
#include "DrawPersistence/Codec/ExcalidrawCodecError.hpp"
#include "DrawPersistence/Codec/ExcalidrawRestoreLimits.hpp"
#include "DrawPersistence/Codec/RestoreCancellation.hpp"
#include "Platform/Concurrency/Executor.hpp"

#include <cstddef>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

namespace vantiro {

// The parsed top-level value and the object it is.
struct ParsedDocumentRoot {
    JSONValue value;
    JSONObject object;
};

namespace ExcalidrawDocumentReader {

struct ReadOptions {
    // Documents from this size on have the entries of their "elements" array read on several threads,
    // with the same outcome (ParallelDocumentRead); smaller ones are read on the calling thread alone.
    std::size_t parallelFromBytes = std::size_t{512} << 10;
    // Threads for such a read; absent: it runs on the calling thread alone.
    Executor* executor = nullptr;
    // Whether a large text taken over and read on several threads goes back to the system a stretch at a
    // time as it is read; absent: when it is a mapping of its own rather than a part of the heap.
    std::optional<bool> textGivenBackAsRead = std::nullopt;
};

// Parses under the nesting limit: a deeper tree fails with restoreLimitExceeded (nestingDepth, observed
// the limit plus one), other parse failures with malformedJSON, a root that is not an object with
// rootNotObject.
std::expected<ParsedDocumentRoot, ExcalidrawCodecError> parseRoot(std::string_view bytes,
                                                                  const ExcalidrawRestoreLimits& limits);

// The whole read, without telemetry. Diagnostics come in the order found: envelope, elements in array
// order, then the scene restore's.
std::expected<DocumentRestoreResult, ExcalidrawCodecError>
read(std::string_view bytes, const ExcalidrawRestoreLimits& limits, const ElementProviders& providers,
     const RestoreCancellation& cancellation, const ReadOptions& options = {});
// The same, taking the bytes: they are let go once parsed, before any element is built, so that the text
// of a large document and its model are never held at once.
std::expected<DocumentRestoreResult, ExcalidrawCodecError>
read(std::string&& bytes, const ExcalidrawRestoreLimits& limits, const ElementProviders& providers,
     const RestoreCancellation& cancellation, const ReadOptions& options = {});

} // namespace ExcalidrawDocumentReader

} // namespace vantiro
