/*
 * Turns a scene snapshot into the final document text in one streaming pass. The envelope supplies
 * the root object with an empty "elements" array, and the pass walks the root's members, putting
 * the text of the snapshot's elements in that member's place, either on the calling thread or in
 * batches. Problems gather in two shared records, one for encoding and serializer failures and one
 * for the reader's limits, and become a single error in a fixed order. A pretty text that is too
 * large leads to a second, compact pass.
 */
#include "DrawPersistence/Document/ExcalidrawDocumentWriter.hpp"

#include "DrawPersistence/Document/DocumentWriteChecks.hpp"
#include "DrawPersistence/Document/ExcalidrawEnvelope.hpp"
#include "DrawPersistence/Document/ParallelElementsWrite.hpp"
#include "DrawPersistence/Elements/ExcalidrawElementCodec.hpp"
#include "Platform/Expected.hpp"
#include "Platform/JSON/JSONWriter.hpp"

#include <optional>
#include <utility>
#include <vector>

namespace vantiro {

namespace ExcalidrawDocumentWriter {

namespace {

using DocumentWriteChecks::documentDepth;
using DocumentWriteChecks::Failures;
using DocumentWriteChecks::ReaderLimits;
using DocumentWriteChecks::writeElement;
using DocumentWriteChecks::writeValue;

// Room for the text of a typical element, so that the output rarely has to move while it grows.
constexpr std::size_t expectedBytesPerElement = 2048;

// The elements, each built, checked, written and let go in turn, so that the document's tree never exists
// whole.
void writeElements(const SceneSnapshot& snapshot, JSON::Writer& writer, Failures& failures,
                   ReaderLimits& readerLimits) {
    const ExcalidrawElementCodec elementCodec{ExcalidrawRestoreLimits::defaults()};
    readerLimits.checkElementCount(snapshot.elements.size());
    const DocumentLocation elements{DocumentLocation::Component::field("elements")};
    writer.beginArray();
    std::size_t index = 0;
    for (const Element& element : snapshot.elements) {
        const std::expected<ElementEntryCounts, ExcalidrawCodecError> counts =
            writeElement(elementCodec, element, index, elements, readerLimits, writer, failures);
        if (!counts) {
            // The array stays unclosed here; the caller looks at failures.element before it uses
            // the writer again.
            failures.element = counts.error();
            return;
        }
        readerLimits.checkCounts(*counts, index);
        ++index;
    }
    writer.endArray();
}

// Runs the whole pass for one layout. When several things go wrong, an element's error wins, then
// excessive depth, then invalid data, and a reader limit comes last, since the byte count is known
// only once the text is complete.
std::expected<std::string, ExcalidrawCodecError> writeLaidOut(const SceneSnapshot& snapshot,
                                                              const JSONObject& root,
                                                              const WriteOptions& options,
                                                              JSON::Layout layout) {
    const bool parallel = snapshot.elements.size() >= options.parallelFromElements;
    const ParallelElementsWrite::Options parallelOptions{options.executor, options.elementsPerBatch, layout};
    // On the calling thread, 100 elements reserve 4096 + 100 * 2048 = 208896 bytes. In the
    // parallel case the elements' text goes into the pieces, so the writer needs room only for the
    // rest.
    JSON::Writer writer(layout, 4096 + (parallel ? 0 : snapshot.elements.size() * expectedBytesPerElement));
    Failures failures;
    ReaderLimits readerLimits;
    // Written on several threads, the text comes in pieces: what precedes the elements, their batches,
    // and, last, what the writer holds.
    std::vector<std::string> pieces;
    writer.beginObject();
    for (const JSONObject::Member& member : root.members()) {
        // Keys are written only while nothing has failed, but the limit checks below go on
        // regardless.
        if (failures.writing() && !writer.key(member.key))
            failures.invalid = true;
        readerLimits.checkKey(member.key);
        if (member.key == "elements" && parallel) {
            readerLimits.checkElementCount(snapshot.elements.size());
            writer.beginArray();
            // Taken before the batches are added, because the order of the pieces is the order of
            // the text.
            pieces.push_back(writer.take());
            ParallelElementsWrite::write(snapshot.elements, failures, readerLimits, pieces, parallelOptions);
            // The writer never saw the batches, so it is told that it stands two levels deep, in
            // the root object and its array, and whether entries came before. The closing bracket
            // and the members after it depend on that.
            writer.continueInside(2, !snapshot.elements.empty());
            writer.endArray();
        } else if (member.key == "elements") {
            writeElements(snapshot, writer, failures, readerLimits);
        } else {
            readerLimits.checkStrings(member.value,
                                      DocumentLocation{DocumentLocation::Component::field(member.key)});
            writeValue(member.value, 2, writer, failures);
        }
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
    if (parallel) {
        pieces.push_back(std::move(bytes));
        bytes = ParallelElementsWrite::joined(
            pieces, options.executor,
            ParallelElementsWrite::widthFor(snapshot.elements.size(), parallelOptions));
    }
    // Whatever line ends the text has are cut before one is added, so "}\n\n" and "}" both end as
    // "}\n". This precedes the limit check so that the added line feed counts towards the
    // document's size.
    while (!bytes.empty() && (bytes.back() == '\n' || bytes.back() == '\r'))
        bytes.pop_back();
    bytes.push_back('\n');
    if (std::optional<ExcalidrawRestoreLimitViolation> violation = readerLimits.first(bytes.size()))
        return std::unexpected(ExcalidrawCodecError::outputLimitExceeded(std::move(*violation)));
    return bytes;
}

} // namespace

// The pretty form, unless it alone would keep the document from being read again: indentation is a
// convenience for people reading the file, never a reason to refuse a save.
std::expected<std::string, ExcalidrawCodecError> write(const SceneSnapshot& snapshot, std::string_view source,
                                                       const WriteOptions& options) {
    // The root is built once and serves both layouts; a negative grid size already fails here.
    const JSONObject root = VANTIRO_TRY(ExcalidrawEnvelope::makeRoot(snapshot, source, JSONValue::Array()));
    std::expected<std::string, ExcalidrawCodecError> pretty =
        writeLaidOut(snapshot, root, options, JSON::Layout::pretty);
    // Only a byte-count violation can be cured by dropping indentation. Any other error would come
    // back in the compact form, so it is returned as it is.
    if (pretty || pretty.error().kind() != ExcalidrawCodecError::Kind::outputLimitExceeded ||
        pretty.error().violation()->kind != ExcalidrawRestoreLimitKind::documentBytes)
        return pretty;
    return writeLaidOut(snapshot, root, options, JSON::Layout::compact);
}

} // namespace ExcalidrawDocumentWriter

} // namespace vantiro
