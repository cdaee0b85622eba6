#include "DrawPersistence/Document/ParallelDocumentRead.hpp"

#include "DrawModel/Scene/SceneRestore.hpp"
#include "DrawPersistence/Document/DocumentTreeBuilder.hpp"
#include "DrawPersistence/Document/ElementCountRefusal.hpp"
#include "DrawPersistence/Document/ElementsArrayLayout.hpp"
#include "DrawPersistence/Document/ExcalidrawEnvelope.hpp"
#include "DrawPersistence/Document/RestoreLimitScans.hpp"
#include "DrawPersistence/Document/SceneRestoreDiagnostics.hpp"
#include "DrawPersistence/Document/TextEncodingFault.hpp"
#include "DrawPersistence/Elements/ExcalidrawElementCodec.hpp"
#include "DrawPersistence/Elements/ExcalidrawFieldReader.hpp"
#include "Platform/Expected.hpp"
#include "Platform/JSON/JSONReader.hpp"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <iterator>
#include <limits>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace vantiro {

namespace ParallelDocumentRead {

namespace {

// The entries of "elements" lie inside the root object and its array.
constexpr std::size_t entryDepth = 2;
// Batches of about this much text: small enough that the threads share the work evenly and that a
// batch's parse trees stay small, large enough that handing them out costs nothing.
constexpr std::size_t batchBytes = std::size_t{256} << 10;
// The repairs expected per element of a document from an older writer (a few defaulted fields and the
// order key), for up to that many elements.
constexpr std::size_t diagnosticsPerElement = 4;
constexpr std::size_t reservedDiagnosticElements = std::size_t{1} << 18;

// The providers an element asked, found on a thread with stand-ins and asked for real afterwards.
enum ProviderDraw : unsigned {
    drewID = 1U << 0U,
    drewSeed = 1U << 1U,
    drewVersionNonce = 1U << 2U,
    drewUpdated = 1U << 3U,
    drewRandom = 1U << 4U, // seed or version nonce: which one is told from the stored object
};

struct ElementDraws {
    std::size_t element = 0;    // in the batch's elements
    std::size_t diagnostic = 0; // the batch's diagnostics before the element's own
    unsigned draws = 0;
    // What the providers gave, in element order.
    std::optional<ElementID> id;
    std::int64_t seed = 0;
    std::int64_t versionNonce = 0;
    std::int64_t updated = 0;
};

struct EntryBatch {
    std::size_t first = 0; // entries [first, last)
    std::size_t last = 0;
};

struct ParseFailure {
    JSON::ReadError error = JSON::ReadError::invalid;
    std::optional<TextEncodingFault> encoding; // looked for before the text can be given back
};

struct BatchOutcome {
    std::vector<ElementEntryCounts> counts;
    std::optional<ParseFailure> parseFailure;
    bool nonFiniteNumber = false;
    std::optional<ExcalidrawCodecError> stringViolation;
    std::optional<ExcalidrawCodecError> decodeFailure;
    std::vector<Element> elements;
    // The batch's repairs until they join the document's list, in document order, as soon as every batch
    // before has joined; from then on they lie there from `firstDiagnostic`.
    std::vector<DocumentDiagnostic> diagnostics;
    std::size_t firstDiagnostic = 0;
    std::vector<ElementDraws> draws;
};

std::vector<EntryBatch> batchesOf(const ElementsArrayLayout& layout) {
    std::vector<EntryBatch> batches;
    std::size_t first = 0;
    while (first < layout.entries.size()) {
        std::size_t last = first + 1;
        const std::size_t start = layout.entries[first].begin;
        while (last < layout.entries.size() && layout.entries[last].end - start <= batchBytes)
            ++last;
        batches.push_back({first, last});
        first = last;
    }
    return batches;
}

ExcalidrawCodecError parseError(const ParseFailure& failure, int maximumDepth) {
    const JSON::ReadError error = failure.error;
    if (error == JSON::ReadError::invalid && failure.encoding)
        return ExcalidrawCodecError::malformedText(failure.encoding->byteOffset, failure.encoding->location);
    if (error == JSON::ReadError::tooDeep)
        return ExcalidrawCodecError::restoreLimitExceeded(
            {ExcalidrawRestoreLimitKind::nestingDepth, maximumDepth,
             static_cast<std::int64_t>(maximumDepth) + 1, std::nullopt});
    return ExcalidrawCodecError::malformedJSON(JSONValueError::invalidData());
}

DocumentLocation entryLocation(std::size_t index) {
    return DocumentLocation{DocumentLocation::Component::field("elements"),
                            DocumentLocation::Component::index(index)};
}

// The first string or key of a root member over the string limit, as the string scan finds it there.
std::optional<ExcalidrawCodecError> memberStringViolation(const ExcalidrawRestoreLimits& limits,
                                                          const JSONObject::Member& member) {
    if (member.key.size() > static_cast<std::uint64_t>(limits.maximumStringBytes()))
        return ExcalidrawCodecError::restoreLimitExceeded(
            {ExcalidrawRestoreLimitKind::stringBytes, limits.maximumStringBytes(),
             static_cast<std::int64_t>(member.key.size()), DocumentLocation()});
    const std::expected<void, ExcalidrawCodecError> scanned = ExcalidrawRestoreLimitScans::scanStrings(
        limits, member.value, DocumentLocation{DocumentLocation::Component::field(member.key)},
        RestoreCancellation::never());
    if (!scanned)
        return scanned.error();
    return std::nullopt;
}

class EntriesRead {
public:
    EntriesRead(std::string_view bytes, const ElementsArrayLayout& layout,
                const ExcalidrawRestoreLimits& limits, std::size_t maximumDepth, const Options& options,
                std::vector<DocumentDiagnostic>& diagnostics)
        : bytes_(bytes), layout_(layout), limits_(limits), maximumDepth_(maximumDepth), options_(options),
          batches_(batchesOf(layout)), outcomes_(batches_.size()), decoded_(batches_.size(), 0),
          diagnostics_(diagnostics), parsed_(batches_.size(), 0),
          givenBack_(!options.passed          ? 0
                     : layout.entries.empty() ? layout.close
                                              : layout.entries.front().begin) {}

    std::vector<BatchOutcome> run(Executor* executor, int width) {
        Executor::run(
            executor, batches_.size(),
            [this](std::size_t batch) {
                readBatch(batch);
                batchDecoded(batch);
            },
            width);
        builders_.clear();
        return std::move(outcomes_);
    }

private:
    // Each entry is parsed and its element built while its tree is fresh, the tree let go before the next
    // entry is parsed: a thread holds one element's tree at a time, whose memory the next one reuses. The
    // elements are built ahead of the batch's checks (parse errors, numbers, strings, counts), which
    // decide afterwards whether they count.
    void readBatch(std::size_t index) {
        const EntryBatch batch = batches_[index];
        BatchOutcome& outcome = outcomes_[index];
        // A malformed entry ends the whole read at the first one in document order; batches after one
        // known to hold such an entry need no reading.
        if (firstMalformedBatch_.load(std::memory_order_relaxed) < index) {
            batchParsed(index);
            return;
        }
        EntryDecoder decoder(limits_, outcome, batch.last - batch.first);
        // Counts read from the trees of the entries the builder's facts may not describe exactly.
        std::vector<std::pair<std::size_t, ElementEntryCounts>> treeCounts;
        DocumentTreeFacts facts;
        {
            std::unique_ptr<DocumentTreeBuilder> builder = takeBuilder();
            const JSON::ReadOptions readOptions = entryReadOptions();
            for (std::size_t entry = batch.first; entry < batch.last; ++entry) {
                const std::expected<void, JSON::ReadError> read =
                    JSON::read(entryText(entry), readOptions, *builder);
                if (!read) {
                    // The builder is left halfway through a value: it goes with the batch.
                    outcome.parseFailure = ParseFailure{read.error(), documentEncodingFault()};
                    noteMalformed(index);
                    builder.reset();
                    break;
                }
                const JSONValue tree = builder->takeLast();
                // A repeated key leaves its last value in the tree, which is what counts.
                if (!builder->entryFactsExactSoFar())
                    treeCounts.emplace_back(entry - batch.first,
                                            ExcalidrawRestoreLimitScans::entryCountsOf(*tree.asObject()));
                // An element that cannot be built, or a number that is not finite, decides the batch's
                // outcome: nothing after it needs building.
                if (!outcome.decodeFailure && !builder->sawNonFiniteNumber())
                    decoder.decode(*tree.asObject(), entry);
            }
            if (builder) {
                outcome.nonFiniteNumber = builder->sawNonFiniteNumber();
                facts = builder->takeEntryFacts();
                giveBuilderBack(std::move(builder));
            }
        }
        if (!outcome.parseFailure &&
            facts.longestString > static_cast<std::uint64_t>(limits_.maximumStringBytes()))
            outcome.stringViolation = firstStringViolation(batch);
        batchParsed(index);
        if (outcome.parseFailure)
            return;
        outcome.counts = std::move(*facts.elements);
        for (const auto& [position, counts] : treeCounts)
            outcome.counts[position] = counts;
    }

    JSON::ReadOptions entryReadOptions() const {
        JSON::ReadOptions readOptions;
        readOptions.maximumDepth = maximumDepth_;
        readOptions.enclosingDepth = entryDepth;
        return readOptions;
    }

    std::string_view entryText(std::size_t entry) const {
        const ElementsArrayLayout::Entry& range = layout_.entries[entry];
        return bytes_.substr(range.begin, range.end - range.begin);
    }

    // The batch's first string or key over the limit, where the string scan would find it: its entries are
    // parsed once more into trees, which only a document holding such a string pays for. The text is still
    // there: the batch is not yet marked parsed.
    std::optional<ExcalidrawCodecError> firstStringViolation(const EntryBatch& batch) const {
        DocumentTreeBuilder builder(DocumentTreeBuilder::Reads::elementEntries);
        const JSON::ReadOptions readOptions = entryReadOptions();
        for (std::size_t entry = batch.first; entry < batch.last; ++entry) {
            if (!JSON::read(entryText(entry), readOptions, builder))
                return std::nullopt; // parsed the first time: cannot happen
            const std::expected<void, ExcalidrawCodecError> scanned =
                ExcalidrawRestoreLimitScans::scanStrings(limits_, builder.takeLast(), entryLocation(entry),
                                                         RestoreCancellation::never());
            if (!scanned)
                return scanned.error();
        }
        return std::nullopt;
    }

    // Builds the elements of one batch's entries with stand-in providers, noting which providers each
    // asked.
    class EntryDecoder {
    public:
        EntryDecoder(const ExcalidrawRestoreLimits& limits, BatchOutcome& outcome, std::size_t entries)
            : codec_{limits}, outcome_(outcome), standIns_(standInsNoting(draws_)) {
            outcome_.elements.reserve(entries);
            outcome_.diagnostics.reserve(entries * 3);
        }
        EntryDecoder(const EntryDecoder&) = delete;
        EntryDecoder& operator=(const EntryDecoder&) = delete;

        void decode(const JSONObject& object, std::size_t entry) {
            draws_ = 0;
            const std::size_t diagnosticsBefore = outcome_.diagnostics.size();
            std::expected<Element, ExcalidrawCodecError> element =
                codec_.decodeElement(object, entry, standIns_, outcome_.diagnostics);
            if (!element) {
                outcome_.decodeFailure = std::move(element.error());
                return;
            }
            if (draws_ != 0) {
                if ((draws_ & drewRandom) != 0) {
                    // Read as the element reader reads them: a stored integer is kept, else one is drawn.
                    std::vector<DocumentDiagnostic> unused;
                    const LocationPath nowhere;
                    const ExcalidrawFieldReader stored(object, nowhere, unused);
                    draws_ |= stored.integer("seed") ? 0U : unsigned{drewSeed};
                    draws_ |= stored.integer("versionNonce") ? 0U : unsigned{drewVersionNonce};
                }
                ElementDraws& drawn = outcome_.draws.emplace_back();
                drawn.element = outcome_.elements.size();
                drawn.diagnostic = diagnosticsBefore;
                drawn.draws = draws_;
            }
            outcome_.elements.push_back(std::move(*element));
        }

    private:
        static ElementProviders standInsNoting(unsigned& draws) {
            static const ElementID standInID = VANTIRO_MUST(ElementID::fromRawValue("-"));
            return ElementProviders{
                ElementIDProvider([&draws] {
                    draws |= drewID;
                    return standInID;
                }),
                ClockProvider([&draws] {
                    draws |= drewUpdated;
                    return std::int64_t{0};
                }),
                RandomProvider([&draws] {
                    draws |= drewRandom;
                    return std::int64_t{0};
                }),
            };
        }

        const ExcalidrawElementCodec codec_;
        BatchOutcome& outcome_;
        unsigned draws_ = 0;
        const ElementProviders standIns_;
    };

    // Builders are shared by the batches one after the other, so that short strings read in one are
    // shared by the next and element objects fill the same slabs.
    std::unique_ptr<DocumentTreeBuilder> takeBuilder() {
        {
            const std::lock_guard guard(buildersMutex_);
            if (!builders_.empty()) {
                std::unique_ptr<DocumentTreeBuilder> builder = std::move(builders_.back());
                builders_.pop_back();
                return builder;
            }
        }
        return std::make_unique<DocumentTreeBuilder>(DocumentTreeBuilder::Reads::elementEntries);
    }

    void giveBuilderBack(std::unique_ptr<DocumentTreeBuilder> builder) {
        const std::lock_guard guard(buildersMutex_);
        builders_.push_back(std::move(builder));
    }

    // Where the document stops being UTF-8, found as the one-thread read finds it: over the whole text,
    // whichever byte stopped this entry's parse. With text given back, from there on and without a path.
    // No more of the text is given back while it is looked at.
    std::optional<TextEncodingFault> documentEncodingFault() {
        const std::lock_guard guard(passedMutex_);
        const std::size_t given = givenBack_;
        std::optional<TextEncodingFault> fault = TextEncodingFault::find(bytes_.substr(given));
        if (fault && given > 0) {
            fault->byteOffset += given;
            fault->location.reset();
        }
        return fault;
    }

    void noteMalformed(std::size_t index) {
        std::size_t known = firstMalformedBatch_.load(std::memory_order_relaxed);
        while (index < known && !firstMalformedBatch_.compare_exchange_weak(known, index))
            ;
    }

    // Each batch's repairs join the document's list as soon as those of every batch before it have: the
    // list is put together as the batches finish, never copied whole from theirs afterwards.
    void batchDecoded(std::size_t index) {
        const std::lock_guard guard(decodedMutex_);
        decoded_[index] = 1;
        while (joined_ < batches_.size() && decoded_[joined_] != 0) {
            BatchOutcome& batch = outcomes_[joined_];
            batch.firstDiagnostic = diagnostics_.size();
            std::move(batch.diagnostics.begin(), batch.diagnostics.end(), std::back_inserter(diagnostics_));
            batch.diagnostics = {};
            ++joined_;
        }
    }

    // The text behind the first batch not yet parsed is never read again.
    void batchParsed(std::size_t index) {
        if (!options_.passed)
            return;
        const std::lock_guard guard(passedMutex_);
        parsed_[index] = 1;
        std::size_t frontier = frontier_;
        while (frontier < batches_.size() && parsed_[frontier] != 0)
            ++frontier;
        if (frontier == frontier_)
            return;
        frontier_ = frontier;
        givenBack_ =
            frontier < batches_.size() ? layout_.entries[batches_[frontier].first].begin : layout_.close;
        options_.passed(givenBack_);
    }

    std::string_view bytes_;
    const ElementsArrayLayout& layout_;
    const ExcalidrawRestoreLimits& limits_;
    std::size_t maximumDepth_;
    const Options& options_;
    std::vector<EntryBatch> batches_;
    std::vector<BatchOutcome> outcomes_;
    std::atomic<std::size_t> firstMalformedBatch_{std::numeric_limits<std::size_t>::max()};
    std::mutex buildersMutex_;
    std::vector<std::unique_ptr<DocumentTreeBuilder>> builders_;
    std::mutex decodedMutex_;
    std::vector<char> decoded_;
    std::size_t joined_ = 0; // batches whose repairs are in diagnostics_
    std::vector<DocumentDiagnostic>& diagnostics_;
    std::mutex passedMutex_;
    std::vector<char> parsed_;
    std::size_t frontier_ = 0;
    // How much of the text lies behind what has been given back: before the entries from the start.
    std::size_t givenBack_ = 0;
};

// The rest of the document: the root with an empty "elements" array in place of the entries.
struct DocumentFrame {
    JSONValue root;
    DocumentTreeFacts facts;
};

std::optional<DocumentFrame> readFrame(std::string_view bytes, const ElementsArrayLayout& layout,
                                       std::size_t maximumDepth) {
    const std::array<std::string_view, 2> pieces{bytes.substr(0, layout.open + 1),
                                                 bytes.substr(layout.close)};
    DocumentTreeBuilder builder;
    JSON::ReadOptions readOptions;
    readOptions.maximumDepth = maximumDepth;
    if (!JSON::readPieces(pieces, readOptions, builder) || builder.sawNonFiniteNumber())
        return std::nullopt;
    JSONValue root = builder.last();
    DocumentTreeFacts facts = std::move(builder).facts();
    if (!facts.exact || root.asObject() == nullptr || !facts.elements)
        return std::nullopt;
    return DocumentFrame{std::move(root), std::move(facts)};
}

std::expected<void, ExcalidrawCodecError> poll(const RestoreCancellation& cancellation) {
    if (cancellation.isCancelled())
        return std::unexpected(ExcalidrawCodecError::cancelled());
    return {};
}

// The first batch's parse failure, then the first non-finite number, as the whole parse meets them.
std::expected<void, ExcalidrawCodecError> parsedWhole(const std::vector<BatchOutcome>& batches,
                                                      int maximumDepth) {
    for (const BatchOutcome& batch : batches)
        if (batch.parseFailure)
            return std::unexpected(parseError(*batch.parseFailure, maximumDepth));
    for (const BatchOutcome& batch : batches)
        if (batch.nonFiniteNumber)
            return std::unexpected(ExcalidrawCodecError::malformedJSON(JSONValueError::nonFiniteNumber()));
    return {};
}

// Strings, in the order of the root's members, the entries' in theirs.
std::expected<void, ExcalidrawCodecError> stringsWithinLimit(const DocumentFrame& frame,
                                                             std::vector<BatchOutcome>& batches,
                                                             const ExcalidrawRestoreLimits& limits) {
    const JSONObject& root = *frame.root.asObject();
    const bool longStrings =
        frame.facts.longestString > static_cast<std::uint64_t>(limits.maximumStringBytes());
    if (longStrings) {
        for (const JSONObject::Member& member : root.members()) {
            if (member.key == "elements")
                break;
            if (std::optional<ExcalidrawCodecError> violation = memberStringViolation(limits, member))
                return std::unexpected(std::move(*violation));
        }
    }
    for (BatchOutcome& batch : batches)
        if (batch.stringViolation)
            return std::unexpected(std::move(*batch.stringViolation));
    if (longStrings) {
        bool afterElements = false;
        for (const JSONObject::Member& member : root.members()) {
            if (afterElements)
                if (std::optional<ExcalidrawCodecError> violation = memberStringViolation(limits, member))
                    return std::unexpected(std::move(*violation));
            afterElements = afterElements || member.key == "elements";
        }
    }
    return {};
}

std::expected<void, ExcalidrawCodecError> countsWithinLimit(std::vector<BatchOutcome>& batches,
                                                            const ExcalidrawRestoreLimits& limits,
                                                            const RestoreCancellation& cancellation) {
    std::vector<ElementEntryCounts> counts;
    for (BatchOutcome& batch : batches) {
        counts.insert(counts.end(), batch.counts.begin(), batch.counts.end());
        batch.counts = {};
    }
    return ExcalidrawRestoreLimitScans::scanEntryCounts(limits, counts, cancellation);
}

// The providers are asked in element order, as the elements were read one after the other; what they gave
// is put in place on the threads.
void drawFromProviders(std::vector<BatchOutcome>& batches, std::vector<DocumentDiagnostic>& diagnostics,
                       const ElementProviders& providers, Executor* executor, int width) {
    for (BatchOutcome& batch : batches) {
        for (ElementDraws& drawn : batch.draws) {
            if ((drawn.draws & drewID) != 0)
                drawn.id = providers.ids.makeID();
            if ((drawn.draws & drewSeed) != 0)
                drawn.seed = providers.random.nextInt();
            if ((drawn.draws & drewVersionNonce) != 0)
                drawn.versionNonce = providers.random.nextInt();
            if ((drawn.draws & drewUpdated) != 0)
                drawn.updated = providers.clock.now();
        }
    }
    const auto patch = [&batches, &diagnostics](std::size_t index) {
        BatchOutcome& batch = batches[index];
        for (ElementDraws& drawn : batch.draws) {
            if (drawn.id)
                diagnostics[batch.firstDiagnostic + drawn.diagnostic].details =
                    DocumentDiagnosticDetails::generatedElementID(*drawn.id);
            // The elements were just built and are held by the batch alone: changed where they are.
            batch.elements[drawn.element].editCommon([&drawn](ElementCommon& common) {
                if (drawn.id)
                    common.id = std::move(*drawn.id);
                if ((drawn.draws & drewSeed) != 0)
                    common.seed = drawn.seed;
                if ((drawn.draws & drewVersionNonce) != 0)
                    common.versionNonce = drawn.versionNonce;
                if ((drawn.draws & drewUpdated) != 0)
                    common.updated = drawn.updated;
            });
        }
        batch.draws = {};
    };
    Executor::run(executor, batches.size(), patch, width);
}

// The scene restored from the elements, its own repairs after those of the envelope and the elements.
DocumentRestoreResult restoredWithDiagnostics(RestoredExcalidrawEnvelope envelope,
                                              std::vector<BatchOutcome>& batches,
                                              std::vector<DocumentDiagnostic> diagnostics,
                                              const ElementProviders& providers) {
    std::size_t elementCount = 0;
    for (const BatchOutcome& batch : batches)
        elementCount += batch.elements.size();
    std::vector<Element> elements;
    elements.reserve(elementCount);
    for (BatchOutcome& batch : batches) {
        std::move(batch.elements.begin(), batch.elements.end(), std::back_inserter(elements));
        batch.elements = {};
    }
    SceneRestoreResult restored =
        Scene::restore(std::move(elements), std::move(envelope.settings), std::move(envelope.files),
                       std::move(envelope.envelopeExtraProperties), providers);
    appendSceneRestoreDiagnostics(restored.diagnostics, diagnostics);
    return DocumentRestoreResult{std::move(restored.scene), std::move(diagnostics)};
}

// The outcome from the frame, its envelope restored before the entries were read, and the batches, as the
// whole read would come to it: parse errors, then the limit scans, the envelope, the elements in order,
// and the scene.
Outcome joined(DocumentFrame frame, std::expected<RestoredExcalidrawEnvelope, ExcalidrawCodecError> envelope,
               std::vector<BatchOutcome> batches, std::vector<DocumentDiagnostic> diagnostics,
               Executor* executor, int width, const ExcalidrawRestoreLimits& limits, int maximumDepth,
               const ElementProviders& providers, const RestoreCancellation& cancellation) {
    VANTIRO_TRY(parsedWhole(batches, maximumDepth));
    VANTIRO_TRY(poll(cancellation));
    VANTIRO_TRY(stringsWithinLimit(frame, batches, limits));
    VANTIRO_TRY(countsWithinLimit(batches, limits, cancellation));

    if (!envelope)
        return std::unexpected(std::move(envelope.error()));
    frame = {};
    for (BatchOutcome& batch : batches)
        if (batch.decodeFailure)
            return std::unexpected(std::move(*batch.decodeFailure));
    VANTIRO_TRY(poll(cancellation));

    drawFromProviders(batches, diagnostics, providers, executor, width);
    VANTIRO_TRY(poll(cancellation));
    return restoredWithDiagnostics(std::move(*envelope), batches, std::move(diagnostics), providers);
}

} // namespace

std::optional<Outcome> read(std::string_view bytes, const ExcalidrawRestoreLimits& limits,
                            const ElementProviders& providers, const RestoreCancellation& cancellation,
                            const Options& options) {
    if (cancellation.isCancelled() ||
        static_cast<std::uint64_t>(bytes.size()) > static_cast<std::uint64_t>(limits.maximumDocumentBytes()))
        return std::nullopt;
    // As the whole read limits it; an entry must have room for its members, and the "elements" key
    // must fit the string limit.
    const std::int64_t depth = std::min<std::int64_t>(limits.maximumNestingDepth(), 1 << 30);
    if (depth <= static_cast<std::int64_t>(entryDepth) + 1 || limits.maximumStringBytes() < 16)
        return std::nullopt;
    const auto maximumDepth = static_cast<std::size_t>(depth);
    if (maximumDepth > JSON::nestingCeiling)
        return std::nullopt;

    // Threads for about every batch of the text at most, the caller's included.
    const int width = static_cast<int>(std::min<std::size_t>(bytes.size() / batchBytes, 1024) + 1);
    const std::optional<ElementsArrayLayout> layout =
        ElementsArrayLayout::find(bytes, options.executor, width);
    if (!layout)
        return std::nullopt;
    if (static_cast<std::int64_t>(layout->entries.size()) > limits.maximumElements()) {
        std::optional<ExcalidrawCodecError> refused =
            ElementCountRefusal::check(bytes, *layout, limits, maximumDepth, options.executor, width);
        if (!refused)
            return std::nullopt;
        if (cancellation.isCancelled())
            return Outcome(std::unexpected(ExcalidrawCodecError::cancelled()));
        return Outcome(std::unexpected(std::move(*refused)));
    }
    std::optional<DocumentFrame> frame = readFrame(bytes, *layout, maximumDepth);
    if (!frame)
        return std::nullopt;
    // From here on the outcome is this read's own.
    if (cancellation.isCancelled())
        return Outcome(std::unexpected(ExcalidrawCodecError::cancelled()));
    if (options.passed)
        options.passed(layout->entries.empty() ? layout->close : layout->entries.front().begin);

    // The envelope's repairs come first in the list the entries' then join; its error, if any, is only
    // told where the whole read would meet it.
    std::expected<RestoredExcalidrawEnvelope, ExcalidrawCodecError> envelope =
        ExcalidrawEnvelope::restore(*frame->root.asObject());
    std::vector<DocumentDiagnostic> diagnostics;
    if (envelope) {
        diagnostics = std::move(envelope->diagnostics);
        envelope->diagnostics = {};
    }
    // Documents from older writers lack a few fields in most elements, and their elements their order
    // keys: room for that many repairs is taken at once, so that the list is not moved again and again as
    // it grows (each move would hold it twice). Room never written to costs no memory.
    diagnostics.reserve(diagnostics.size() +
                        std::min(layout->entries.size(), reservedDiagnosticElements) * diagnosticsPerElement);

    EntriesRead entries(bytes, *layout, limits, maximumDepth, options, diagnostics);
    std::vector<BatchOutcome> batches = entries.run(options.executor, width);
    if (options.passed)
        options.passed(bytes.size());
    return joined(std::move(*frame), std::move(envelope), std::move(batches), std::move(diagnostics),
                  options.executor, width, limits, static_cast<int>(depth), providers, cancellation);
}

} // namespace ParallelDocumentRead

} // namespace vantiro
