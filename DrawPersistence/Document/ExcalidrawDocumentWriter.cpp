#include "DrawPersistence/Document/ExcalidrawDocumentWriter.hpp"

#include "DrawPersistence/Document/ExcalidrawEnvelope.hpp"
#include "DrawPersistence/Elements/ExcalidrawElementCodec.hpp"
#include "Platform/Expected.hpp"
#include "Platform/Json/JsonWriter.hpp"

#include <optional>

namespace vantiro {

namespace ExcalidrawDocumentWriter {

namespace {

constexpr int documentDepth = 64;

// Room for the text of a typical element, so that the output rarely has to move while it grows.
constexpr std::size_t expectedBytesPerElement = 2048;

// Why the text cannot be written, once known. The whole document is always looked at: an error of the
// element writer anywhere outranks a value nested too deep anywhere, which outranks a string that is not
// UTF-8, the order in which building the whole tree first and serialising it afterwards would find them.
struct Failures {
    std::optional<ExcalidrawCodecError> element;
    bool tooDeep = false;
    bool invalid = false;

    bool writing() const { return !element && !tooDeep && !invalid; }

    void note(const JSONValueError& error) {
        if (error.kind == JSONValueError::Kind::nestingLimitExceeded)
            tooDeep = true;
        else
            invalid = true;
    }
};

// Writes one value at `depth` in the document (the root's members at 2), or, once writing has stopped,
// only checks its depth.
void writeValue(const JSONValue& value, int depth, Json::Writer& writer, Failures& failures) {
    const JSONValue::Limits limits = *JSONValue::Limits::fromMaximumDepth(documentDepth - depth + 1);
    if (!failures.writing()) {
        if (!JSONValue::validateDepth(value, limits))
            failures.tooDeep = true;
        return;
    }
    if (const std::expected<void, JSONValueError> written = value.encode(writer, limits); !written)
        failures.note(written.error());
}

// The elements, each built, written and let go in turn, so that the document's tree never exists whole.
void writeElements(const SceneSnapshot& snapshot, Json::Writer& writer, Failures& failures) {
    const ExcalidrawElementCodec elementCodec{ExcalidrawRestoreLimits::defaults()};
    writer.beginArray();
    std::size_t index = 0;
    for (const Element& element : snapshot.elements) {
        std::expected<JSONObject, ExcalidrawCodecError> written =
            elementCodec.encodeElement(element, index++);
        if (!written) {
            failures.element = std::move(written.error());
            return;
        }
        writeValue(JSONValue::object(std::move(*written)), 3, writer, failures);
    }
    writer.endArray();
}

} // namespace

std::expected<std::string, ExcalidrawCodecError> write(const SceneSnapshot& snapshot,
                                                       std::string_view source) {
    const JSONObject root = VANTIRO_TRY(ExcalidrawEnvelope::makeRoot(snapshot, source, JSONValue::Array()));
    Json::Writer writer(Json::Layout::pretty, 4096 + snapshot.elements.size() * expectedBytesPerElement);
    Failures failures;
    writer.beginObject();
    for (const JSONObject::Member& member : root.members()) {
        if (failures.writing() && !writer.key(member.key))
            failures.invalid = true;
        if (member.key == "elements")
            writeElements(snapshot, writer, failures);
        else
            writeValue(member.value, 2, writer, failures);
        if (failures.element)
            return std::unexpected(std::move(*failures.element));
    }
    writer.endObject();
    if (failures.tooDeep)
        return std::unexpected(
            ExcalidrawCodecError::invalidOutputJSON(JSONValueError::nestingLimitExceeded(documentDepth)));
    if (failures.invalid)
        return std::unexpected(ExcalidrawCodecError::invalidOutputJSON(JSONValueError::invalidData()));
    std::string bytes = writer.take();
    while (!bytes.empty() && (bytes.back() == '\n' || bytes.back() == '\r'))
        bytes.pop_back();
    bytes.push_back('\n');
    return bytes;
}

} // namespace ExcalidrawDocumentWriter

} // namespace vantiro
