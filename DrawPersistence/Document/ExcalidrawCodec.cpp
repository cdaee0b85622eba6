/*
 * Wraps the document reader and writer with this codec's settings. Both loads go through one
 * helper that opens a telemetry interval, runs the read and logs success or failure before handing
 * the result back unchanged; saving goes straight to the writer, without an interval.
 */
#include "DrawPersistence/Document/ExcalidrawCodec.hpp"

#include "DrawPersistence/Document/ExcalidrawDocumentWriter.hpp"
#include "DrawPersistence/Telemetry/RestoreTelemetry.hpp"

namespace vantiro {

namespace {

// The read inside one "restore" telemetry interval and its outcome line.
template <typename Read>
std::expected<DocumentRestoreResult, ExcalidrawCodecError> timedRestore(std::size_t byteCount, Read read) {
    // Begun before the read is called, so the interval covers all of it; the callable is run
    // exactly once, which the load that moves its bytes away relies on.
    RestoreTelemetry::Interval interval = RestoreTelemetry::begin(static_cast<std::int64_t>(byteCount));
    std::expected<DocumentRestoreResult, ExcalidrawCodecError> result = read();
    if (result)
        RestoreTelemetry::succeeded(interval,
                                    static_cast<std::int64_t>(result->scene.snapshot().elements.size()),
                                    static_cast<std::int64_t>(result->diagnostics.size()));
    else
        RestoreTelemetry::failed(interval, RestoreOutcome::category(result.error()));
    return result;
}

} // namespace

std::expected<DocumentRestoreResult, ExcalidrawCodecError>
ExcalidrawCodec::decode(std::string_view bytes, const ElementProviders& providers,
                        const RestoreCancellation& cancellation) const {
    return timedRestore(bytes.size(), [&] {
        return ExcalidrawDocumentReader::read(bytes, limits, providers, cancellation, {.executor = executor});
    });
}

std::expected<DocumentRestoreResult, ExcalidrawCodecError>
ExcalidrawCodec::decodeTakingBytes(std::string bytes, const ElementProviders& providers,
                                   const RestoreCancellation& cancellation) const {
    // Taken before the read, which empties the string as it goes.
    const std::size_t size = bytes.size();
    return timedRestore(size, [&] {
        return ExcalidrawDocumentReader::read(std::move(bytes), limits, providers, cancellation,
                                              {.executor = executor});
    });
}

std::expected<std::string, ExcalidrawCodecError>
ExcalidrawCodec::encode(const SceneSnapshot& snapshot) const {
    // Only the source and executor are passed on; this codec's own limits play no part in saving.
    return ExcalidrawDocumentWriter::write(snapshot, source, {.executor = executor});
}

} // namespace vantiro
