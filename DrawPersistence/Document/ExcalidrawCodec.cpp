#include "DrawPersistence/Codec/ExcalidrawCodec.hpp"

#include "DrawPersistence/Document/ExcalidrawDocumentWriter.hpp"
#include "DrawPersistence/Telemetry/RestoreTelemetry.hpp"

namespace vantiro {

std::expected<DocumentRestoreResult, ExcalidrawCodecError>
ExcalidrawCodec::decode(std::string_view bytes, const ElementProviders& providers,
                        const RestoreCancellation& cancellation) const {
    RestoreTelemetry::Interval interval = RestoreTelemetry::begin(static_cast<std::int64_t>(bytes.size()));
    std::expected<DocumentRestoreResult, ExcalidrawCodecError> result =
        ExcalidrawDocumentReader::read(bytes, limits, providers, cancellation);
    if (result)
        RestoreTelemetry::succeeded(interval,
                                    static_cast<std::int64_t>(result->scene.snapshot().elements.size()),
                                    static_cast<std::int64_t>(result->diagnostics.size()));
    else
        RestoreTelemetry::failed(interval, RestoreOutcome::category(result.error()));
    return result;
}

std::expected<std::string, ExcalidrawCodecError>
ExcalidrawCodec::encode(const SceneSnapshot& snapshot) const {
    return ExcalidrawDocumentWriter::write(snapshot, source);
}

} // namespace vantiro
