// The Excalidraw JSON scene format behind the document codec interface: the source string it writes into
// every document and the limits every load runs under. Every load is timed and logged by the restore
// telemetry.
#pragma once

#include "DrawModel/Scene/SceneSnapshot.hpp"
#include "DrawPersistence/Codec/DocumentCodec.hpp"
#include "DrawPersistence/Codec/ExcalidrawRestoreLimits.hpp"
#include "DrawPersistence/Document/ExcalidrawDocumentReader.hpp"
#include "Platform/Concurrency/Executor.hpp"

#include <string>
#include <string_view>

namespace vantiro {

struct ExcalidrawCodec final : DocumentCodec {
    static constexpr std::string_view defaultSource = "com.vantiro.mac";

    // Written into a document's "source" field.
    std::string source = std::string(defaultSource);
    ExcalidrawRestoreLimits limits = ExcalidrawRestoreLimits::defaults();
    // Threads for reading and writing large documents, given by the process that owns them; absent: every
    // load and save runs on the calling thread alone. Not part of the codec's identity.
    Executor* executor = nullptr;

    ExcalidrawCodec() = default;
    ExcalidrawCodec(std::string source, ExcalidrawRestoreLimits limits)
        : source(std::move(source)), limits(std::move(limits)) {}

    // The read path inside one "restore" telemetry interval and its outcome line.
    std::expected<DocumentRestoreResult, ExcalidrawCodecError>
    decode(std::string_view bytes, const ElementProviders& providers,
           const RestoreCancellation& cancellation) const override;
    // The load that is never cancelled, as the application's file reading does it.
    using DocumentCodec::decode;

    // The same load, taking the bytes and letting them go once they are parsed: opening a file needs its
    // text and the document's model never at once.
    std::expected<DocumentRestoreResult, ExcalidrawCodecError>
    decodeTakingBytes(std::string bytes, const ElementProviders& providers,
                      const RestoreCancellation& cancellation = RestoreCancellation::never()) const;

    // Keys sorted, pretty-printed, ending in exactly one line feed. A document that the reader would
    // refuse under the default limits, or in which it would repair or delete a live element for breaking
    // them, is not written (outputLimitExceeded), whatever this codec's limits.
    std::expected<std::string, ExcalidrawCodecError> encode(const SceneSnapshot& snapshot) const override;

    // The bytes parsed under this codec's nesting limit into the root value and the object it is.
    std::expected<ParsedDocumentRoot, ExcalidrawCodecError> parseRoot(std::string_view bytes) const {
        return ExcalidrawDocumentReader::parseRoot(bytes, limits);
    }

    bool operator==(const ExcalidrawCodec& other) const {
        return source == other.source && limits == other.limits;
    }
};

} // namespace vantiro
