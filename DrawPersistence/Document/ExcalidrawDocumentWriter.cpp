#include "DrawPersistence/Document/ExcalidrawDocumentWriter.hpp"

#include "DrawPersistence/Document/ExcalidrawEnvelope.hpp"
#include "Platform/Expected.hpp"

namespace ExcalidrawDocumentWriter {

std::expected<std::string, ExcalidrawCodecError> write(const SceneSnapshot& snapshot,
                                                       std::string_view source) {
    JSONObject root = VANTIRO_TRY(ExcalidrawEnvelope::makeRoot(snapshot, source));
    std::expected<std::string, JSONValueError> text =
        JSONValue::object(std::move(root))
            .encode(true, JSONValue::Formatting::prettyPrinted, JSONValue::Limits::defaults());
    if (!text)
        return std::unexpected(ExcalidrawCodecError::invalidOutputJSON(text.error()));
    std::string bytes = std::move(*text);
    while (!bytes.empty() && (bytes.back() == '\n' || bytes.back() == '\r'))
        bytes.pop_back();
    bytes.push_back('\n');
    return bytes;
}

} // namespace ExcalidrawDocumentWriter
