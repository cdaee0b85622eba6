#include "DrawPersistence/Document/ExcalidrawDocumentReader.hpp"

#include "DrawModel/Scene/SceneRestore.hpp"
#include "DrawPersistence/Document/DocumentTreeBuilder.hpp"
#include "DrawPersistence/Document/ExcalidrawEnvelope.hpp"
#include "DrawPersistence/Document/ParallelDocumentRead.hpp"
#include "DrawPersistence/Document/RestoreLimitScans.hpp"
#include "DrawPersistence/Document/SceneRestoreDiagnostics.hpp"
#include "DrawPersistence/Document/TextEncodingFault.hpp"
#include "DrawPersistence/Elements/ExcalidrawElementCodec.hpp"
#include "Platform/Expected.hpp"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

namespace vantiro {

namespace ExcalidrawDocumentReader {

namespace {

std::expected<void, ExcalidrawCodecError> poll(const RestoreCancellation& cancellation) {
    if (cancellation.isCancelled())
        return std::unexpected(ExcalidrawCodecError::cancelled());
    return {};
}

} // namespace

namespace {

struct MeasuredDocumentRoot {
    ParsedDocumentRoot root;
    DocumentTreeFacts facts;
};

// A text refused as malformed says where it stops being UTF-8, when that is why. With the text before
// `given` given back to the system, the fault lies after it, but the path to it is no longer known.
ExcalidrawCodecError locatedMalformed(ExcalidrawCodecError error, std::string_view bytes,
                                      std::size_t given = 0) {
    if (error.kind() != ExcalidrawCodecError::Kind::malformedJSON ||
        error.jsonError() != JSONValueError::invalidData())
        return error;
    std::optional<TextEncodingFault> fault = TextEncodingFault::find(bytes.substr(given));
    if (!fault)
        return error;
    if (given > 0)
        return ExcalidrawCodecError::malformedText(fault->byteOffset + given, std::nullopt);
    return ExcalidrawCodecError::malformedText(fault->byteOffset, std::move(fault->location));
}

// With `passed`, the text is read piece by piece and `passed` hears how much of it lies behind.
std::expected<MeasuredDocumentRoot, ExcalidrawCodecError>
parseMeasured(std::string_view bytes, const ExcalidrawRestoreLimits& limits,
              std::function<void(std::size_t)> passed = nullptr) {
    // The limits keep the depth at least 1; beyond int it could never be reached anyway.
    const std::int64_t depth = std::min<std::int64_t>(limits.maximumNestingDepth(), 1 << 30);
    const JSONValue::Limits jsonLimits =
        VANTIRO_MUST(JSONValue::Limits::fromMaximumDepth(static_cast<int>(depth)));
    DocumentTreeBuilder builder;
    std::size_t given = 0;
    if (passed)
        builder.whenTextPassed([&given, passed = std::move(passed)](std::size_t at) {
            given = at;
            passed(at);
        });
    std::expected<JSONValue, JSONValueError> parsed = JSONValue::decode(bytes, jsonLimits, builder);
    if (!parsed) {
        const JSONValueError error = parsed.error();
        if (error.kind == JSONValueError::Kind::nestingLimitExceeded)
            return std::unexpected(ExcalidrawCodecError::restoreLimitExceeded(
                {ExcalidrawRestoreLimitKind::nestingDepth, error.maximumDepth,
                 static_cast<std::int64_t>(error.maximumDepth) + 1, std::nullopt}));
        return std::unexpected(locatedMalformed(ExcalidrawCodecError::malformedJSON(error), bytes, given));
    }
    const JSONObject* object = parsed->asObject();
    if (object == nullptr)
        return std::unexpected(ExcalidrawCodecError::rootNotObject());
    JSONObject root = *object;
    return MeasuredDocumentRoot{ParsedDocumentRoot{std::move(*parsed), std::move(root)},
                                std::move(builder).facts()};
}

} // namespace

std::expected<ParsedDocumentRoot, ExcalidrawCodecError> parseRoot(std::string_view bytes,
                                                                  const ExcalidrawRestoreLimits& limits) {
    MeasuredDocumentRoot measured = VANTIRO_TRY(parseMeasured(bytes, limits));
    return std::move(measured.root);
}

namespace {

// The read up to the parsed tree; the bytes are not looked at after it.
std::expected<MeasuredDocumentRoot, ExcalidrawCodecError>
parseChecked(std::string_view bytes, const ExcalidrawRestoreLimits& limits,
             const RestoreCancellation& cancellation, std::function<void(std::size_t)> passed = nullptr) {
    VANTIRO_TRY(poll(cancellation));
    if (static_cast<std::uint64_t>(bytes.size()) > static_cast<std::uint64_t>(limits.maximumDocumentBytes()))
        return std::unexpected(ExcalidrawCodecError::restoreLimitExceeded(
            {ExcalidrawRestoreLimitKind::documentBytes, limits.maximumDocumentBytes(),
             static_cast<std::int64_t>(bytes.size()), std::nullopt}));
    return parseMeasured(bytes, limits, std::move(passed));
}

// Texts from this size on are given back to the system as they are read; read on several threads, in
// stretches of at least this much.
constexpr std::size_t releasedTextSize = std::size_t{4} << 20;
constexpr std::size_t releasedStretchBytes = std::size_t{1} << 20;

// Gives the whole pages of text[from, to) back to the system; they read as zeros afterwards.
void releasePages(std::string& text, std::size_t from, std::size_t to) {
    const auto pageSize = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    const auto start = reinterpret_cast<std::uintptr_t>(text.data());
    const std::uintptr_t first = (start + from + pageSize - 1) / pageSize * pageSize;
    const std::uintptr_t last = (start + to) / pageSize * pageSize;
    if (last > first)
        ::madvise(reinterpret_cast<void*>(first), last - first, MADV_DONTNEED);
}

// The repairs expected per element of a document from an older writer, for up to that many elements.
constexpr std::size_t diagnosticsPerElement = 3;
constexpr std::size_t reservedDiagnosticElements = std::size_t{1} << 18;

// The read from the parsed tree on.
std::expected<DocumentRestoreResult, ExcalidrawCodecError>
restoreParsed(MeasuredDocumentRoot measured, const ExcalidrawRestoreLimits& limits,
              const ElementProviders& providers, const RestoreCancellation& cancellation) {
    ParsedDocumentRoot root = std::move(measured.root);
    VANTIRO_TRY(poll(cancellation));
    VANTIRO_TRY(ExcalidrawRestoreLimitScans::scanDocument(limits, root.value, measured.facts, cancellation));
    measured.facts = {};

    RestoredExcalidrawEnvelope envelope = VANTIRO_TRY(ExcalidrawEnvelope::restore(root.object));
    root = {};
    std::vector<DocumentDiagnostic> diagnostics = std::move(envelope.diagnostics);
    // Documents from older writers lack a few fields in most elements; room for that many repairs is
    // taken at once, so that the list is not moved again and again as it grows. Room never written to
    // costs no memory, and what is left over is given back at the end.
    diagnostics.reserve(diagnostics.size() + std::min(envelope.elements.size(), reservedDiagnosticElements) *
                                                 diagnosticsPerElement);

    std::vector<Element> elements;
    elements.reserve(envelope.elements.size());
    VANTIRO_TRY(poll(cancellation));
    const ExcalidrawElementCodec elementCodec{limits};
    for (std::size_t i = 0; i < envelope.elements.size(); ++i) {
        VANTIRO_TRY(poll(cancellation));
        // Each stored object is let go once its element is built, so that the raw tree shrinks while the
        // model grows and the two are never both whole at once.
        const JSONObject stored = std::move(envelope.elements[i]);
        elements.push_back(VANTIRO_TRY(elementCodec.decodeElement(stored, i, providers, diagnostics)));
    }
    VANTIRO_TRY(poll(cancellation));

    envelope.elements = {};
    SceneRestoreResult restored =
        Scene::restore(std::move(elements), std::move(envelope.settings), std::move(envelope.files),
                       std::move(envelope.envelopeExtraProperties), providers);
    appendSceneRestoreDiagnostics(restored.diagnostics, diagnostics);
    // The list grew by doubling; a large one is kept for as long as the document is open.
    if (diagnostics.capacity() - diagnostics.size() > 1024)
        diagnostics.shrink_to_fit();
    return DocumentRestoreResult{std::move(restored.scene), std::move(diagnostics)};
}

// The memory a load uses on the way and gives back at its end, per byte of the document: the text and the
// parse trees of the batches in flight.
constexpr std::size_t reusedBytesPerDocumentByte = 2;

} // namespace

std::expected<DocumentRestoreResult, ExcalidrawCodecError>
read(std::string_view bytes, const ExcalidrawRestoreLimits& limits, const ElementProviders& providers,
     const RestoreCancellation& cancellation, const ReadOptions& options) {
    if (bytes.size() >= options.parallelFromBytes)
        if (std::optional<ParallelDocumentRead::Outcome> read = ParallelDocumentRead::read(
                bytes, limits, providers, cancellation, {.executor = options.executor, .passed = nullptr}))
            return std::move(*read);
    MeasuredDocumentRoot measured = VANTIRO_TRY(parseChecked(bytes, limits, cancellation));
    return restoreParsed(std::move(measured), limits, providers, cancellation);
}

namespace {

// Whether the text's memory is a mapping of its own rather than a part of the heap. The C library gives a
// block it maps on its own whole pages, less a header of two words; a block in the heap is a multiple of
// two words less one. An allocator that answers otherwise only changes when the text goes back.
bool textIsAMappingOfItsOwn(const std::string& text) {
    const auto pageSize = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    return (::malloc_usable_size(const_cast<char*>(text.data())) + 2 * sizeof(std::size_t)) % pageSize == 0;
}

// Gives the heap's free pages back to the system only when it holds more free memory than a load of the
// largest document would use again: pages kept are reused by the next load and by editing without the
// system faulting in and clearing fresh ones, while a heap left large by an earlier, larger document
// (or by a document closed since) is still trimmed.
void givePagesBackWhereItPays(const ExcalidrawRestoreLimits& limits) {
    const auto kept = static_cast<std::size_t>(std::max<std::int64_t>(limits.maximumDocumentBytes(), 0)) *
                      reusedBytesPerDocumentByte;
    if (::mallinfo2().fordblks > kept)
        ::malloc_trim(0);
}

} // namespace

std::expected<DocumentRestoreResult, ExcalidrawCodecError>
read(std::string&& bytes, const ExcalidrawRestoreLimits& limits, const ElementProviders& providers,
     const RestoreCancellation& cancellation, const ReadOptions& options) {
    if (bytes.size() >= options.parallelFromBytes) {
        // The entries are parsed in batches on several threads; a large text is let go as a whole once the
        // last of them is parsed, before the scene is put together. A text that is a mapping of its own (as
        // a large one read in a fresh process is) goes back to the system when freed anyway: it is given
        // back a long stretch at a time behind the batches parsed, so that the text and the elements built
        // from it are never both whole. One in the heap is kept whole: giving its pages back would leave
        // the next read to fault in and clear fresh ones, which costs more than the read itself, while the
        // pages kept are there for it.
        const std::size_t size = bytes.size();
        const bool givenBackInStretches =
            size >= releasedTextSize && options.textGivenBackAsRead.value_or(textIsAMappingOfItsOwn(bytes));
        std::size_t released = 0;
        const auto letGo = [&bytes, size, givenBackInStretches, &released](std::size_t passed) {
            if (passed == size) {
                std::string().swap(bytes);
            } else if (givenBackInStretches && passed - released >= releasedStretchBytes) {
                releasePages(bytes, released, passed);
                released = passed;
            }
        };
        const ParallelDocumentRead::Options parallel{
            .executor = options.executor,
            .passed = size >= releasedTextSize ? std::function<void(std::size_t)>(letGo) : nullptr};
        if (std::optional<ParallelDocumentRead::Outcome> read =
                ParallelDocumentRead::read(bytes, limits, providers, cancellation, parallel)) {
            std::string().swap(bytes);
            if (*read)
                givePagesBackWhereItPays(limits);
            else
                ::malloc_trim(0); // nothing of a refused document is kept
            return std::move(*read);
        }
    }
    // The text read so far is never looked at again: a large document's pages go back to the system
    // while the tree is built, so that the two are never both whole.
    std::size_t released = 0;
    const auto release = [&bytes, &released](std::size_t passed) {
        releasePages(bytes, released, passed);
        released = passed;
    };
    const bool releasing = bytes.size() >= releasedTextSize;
    std::expected<MeasuredDocumentRoot, ExcalidrawCodecError> measured =
        releasing ? parseChecked(bytes, limits, cancellation, release)
                  : parseChecked(bytes, limits, cancellation);
    std::string().swap(bytes);
    if (!measured) {
        ::malloc_trim(0); // nothing of a refused document is kept
        return std::unexpected(std::move(measured.error()));
    }
    std::expected<DocumentRestoreResult, ExcalidrawCodecError> restored =
        restoreParsed(std::move(*measured), limits, providers, cancellation);
    // The text and the parse tree were freed in pieces too small for the allocator to hand back to the
    // system on its own; an open document would otherwise keep their pages resident.
    ::malloc_trim(0);
    return restored;
}

} // namespace ExcalidrawDocumentReader

} // namespace vantiro
