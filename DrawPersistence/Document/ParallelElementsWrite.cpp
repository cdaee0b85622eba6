#include "DrawPersistence/Document/ParallelElementsWrite.hpp"

#include "DrawPersistence/Elements/ExcalidrawElementCodec.hpp"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <optional>
#include <thread>
#include <utility>

namespace vantiro {

namespace ParallelElementsWrite {

namespace {

using DocumentWriteChecks::Failures;
using DocumentWriteChecks::ReaderLimits;

// The root object and the "elements" array are open around each entry.
constexpr std::size_t entryWriterDepth = 2;
// Room for the text of a typical element, so that a batch's text rarely has to move while it grows.
constexpr std::size_t batchBytesPerElement = 2048;

struct ElementsBatch {
    std::size_t first = 0; // elements [first, last)
    std::size_t last = 0;
    std::string text;
    std::vector<ElementEntryCounts> counts;      // element by element, up to a refused one
    std::optional<ExcalidrawCodecError> refused; // the element writer's error for the batch's first refused
    Failures failures;                           // as if the writing had not stopped before the batch
    ReaderLimits firsts;                         // the batch's first overlong string and geometry loss
};

void writeBatch(const ElementList& elements, ElementsBatch& batch,
                const std::atomic<std::size_t>& refusedFrom, JSON::Layout layout) {
    const ExcalidrawElementCodec elementCodec{ExcalidrawRestoreLimits::defaults()};
    const DocumentLocation location{DocumentLocation::Component::field("elements")};
    JSON::Writer writer(layout, (batch.last - batch.first) * batchBytesPerElement);
    writer.continueInside(entryWriterDepth, batch.first > 0);
    batch.counts.reserve(batch.last - batch.first);
    for (std::size_t index = batch.first; index < batch.last; ++index) {
        // An earlier batch has an element refused: nothing of this one will count.
        if (refusedFrom.load(std::memory_order_relaxed) < batch.first)
            return;
        std::expected<ElementEntryCounts, ExcalidrawCodecError> counts = DocumentWriteChecks::writeElement(
            elementCodec, elements[index], index, location, batch.firsts, writer, batch.failures);
        if (!counts) {
            batch.refused = std::move(counts.error());
            return;
        }
        batch.counts.push_back(*counts);
    }
    batch.text = writer.take();
}

std::size_t batchCountOf(std::size_t elementCount, const Options& options) {
    const std::size_t perBatch = std::max<std::size_t>(options.elementsPerBatch, 1);
    return (elementCount + perBatch - 1) / perBatch;
}

} // namespace

int widthFor(std::size_t elementCount, const Options& options) {
    return static_cast<int>(std::clamp<std::size_t>(batchCountOf(elementCount, options), 1, 1024));
}

void write(const ElementList& elements, Failures& failures, ReaderLimits& readerLimits,
           std::vector<std::string>& pieces, const Options& options) {
    const std::size_t perBatch = std::max<std::size_t>(options.elementsPerBatch, 1);
    const std::size_t batchCount = batchCountOf(elements.size(), options);
    std::vector<ElementsBatch> batches(batchCount);
    for (std::size_t b = 0; b < batchCount; ++b) {
        batches[b].first = b * perBatch;
        batches[b].last = std::min(elements.size(), (b + 1) * perBatch);
    }
    // The first element of the first batch known to hold a refused element.
    std::atomic<std::size_t> refusedFrom{elements.size()};
    Executor::run(
        options.executor, batchCount,
        [&](std::size_t b) {
            writeBatch(elements, batches[b], refusedFrom, options.layout);
            if (batches[b].refused) {
                std::size_t known = refusedFrom.load(std::memory_order_relaxed);
                while (batches[b].first < known && !refusedFrom.compare_exchange_weak(
                                                       known, batches[b].first, std::memory_order_relaxed)) {
                }
            }
        },
        widthFor(elements.size(), options));

    // In element order, as the writing in turn settles them.
    pieces.reserve(pieces.size() + batchCount + 1);
    for (ElementsBatch& batch : batches) {
        for (std::size_t k = 0; k < batch.counts.size(); ++k)
            readerLimits.checkCounts(batch.counts[k], batch.first + k);
        if (batch.refused) {
            failures.element = std::move(batch.refused);
            return;
        }
        readerLimits.adoptFirsts(batch.firsts);
        failures.adopt(batch.failures);
        pieces.push_back(std::move(batch.text));
    }
}

std::string joined(std::vector<std::string>& pieces, Executor* executor, int width) {
    std::vector<std::size_t> offsets(pieces.size() + 1, 0);
    for (std::size_t k = 0; k < pieces.size(); ++k)
        offsets[k + 1] = offsets[k] + pieces[k].size();
    std::string text;
    text.reserve(offsets.back() + 1);
    text.resize_and_overwrite(offsets.back(), [&](char* data, std::size_t size) {
        Executor::run(
            executor, pieces.size(),
            [&](std::size_t k) {
                std::memcpy(data + offsets[k], pieces[k].data(), pieces[k].size());
                std::string().swap(pieces[k]);
            },
            width);
        return size;
    });
    return text;
}

} // namespace ParallelElementsWrite

} // namespace vantiro
