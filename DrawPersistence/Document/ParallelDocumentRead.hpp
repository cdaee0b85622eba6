// The document read with the entries of "elements" parsed and built on several threads, giving exactly
// what the whole read gives (ExcalidrawDocumentReader::read): the same scene, the same diagnostics in the
// same order, the same error. The text's plain parts are found by a quick pass (ElementsArrayLayout);
// the rest of the document is parsed with an empty "elements" array in their place; each thread parses
// batches of entries with the same limits, checks them as the limit scans would, and builds their
// elements. The providers are asked in element order afterwards, on the calling thread.
// Whatever the whole read might tell apart otherwise (an unusual shape, a malformed or over-limit root,
// repeated or escaped keys, a cancelled read) is left to it: the read then gives nothing. Too many
// entries are refused for their count without parsing any into a tree (ElementCountRefusal), where
// nothing the whole read reports earlier is in the text.
#pragma once

#include "DrawModel/Values/ElementProviders.hpp"
#include "DrawPersistence/Codec/DocumentRestoreResult.hpp"
#include "DrawPersistence/Codec/ExcalidrawCodecError.hpp"
#include "DrawPersistence/Codec/ExcalidrawRestoreLimits.hpp"
#include "DrawPersistence/Codec/RestoreCancellation.hpp"
#include "Platform/Concurrency/Executor.hpp"

#include <cstddef>
#include <expected>
#include <functional>
#include <optional>
#include <string_view>

namespace vantiro {

namespace ParallelDocumentRead {

using Outcome = std::expected<DocumentRestoreResult, ExcalidrawCodecError>;

struct Options {
    // Threads for the read; absent: the batches are read one after the other on the calling thread.
    Executor* executor = nullptr;
    // Set: hears, as the read goes on, how many bytes from the text's start will never be looked at
    // again (the read has an outcome from then on), so that a caller owning the text can give them back.
    std::function<void(std::size_t)> passed;
};

// The outcome, or nothing when the document is left to the whole read. Polls the cancellation between
// steps on the calling thread.
std::optional<Outcome> read(std::string_view bytes, const ExcalidrawRestoreLimits& limits,
                            const ElementProviders& providers, const RestoreCancellation& cancellation,
                            const Options& options);

} // namespace ParallelDocumentRead

} // namespace vantiro
