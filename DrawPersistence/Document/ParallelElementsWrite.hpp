// The entries of a document's "elements" array encoded, checked and written on several threads, giving
// exactly what writing them in turn gives: the same text, the same error. The elements are cut into
// batches of a bounded count; each batch is encoded into its own text by a writer that goes on at the
// array's depth, and notes what the checks need; the calling thread then settles the checks batch by
// batch in element order (the running totals of points and pressures, the first violation of each kind)
// and hands the texts over in order.
#pragma once

#include "DrawModel/Scene/ElementList.hpp"
#include "DrawPersistence/Document/DocumentWriteChecks.hpp"
#include "Platform/Concurrency/Executor.hpp"

#include <cstddef>
#include <string>
#include <vector>

namespace vantiro {

namespace ParallelElementsWrite {

struct Options {
    // Threads to write on; absent: the batches are written one after the other on the calling thread.
    Executor* executor = nullptr;
    std::size_t elementsPerBatch = 128;
    JSON::Layout layout = JSON::Layout::pretty;
};

// The most threads worth using for writing `elementCount` elements, the caller's included: the width of
// the write's rounds.
int widthFor(std::size_t elementCount, const Options& options);

// Writes the entries of the open "elements" array, as they follow its opening bracket, and appends their
// text in pieces to `pieces`. Stops at the first element the element writer refuses (failures.element);
// otherwise the failures and limits hold what writing the elements in turn would have noted.
void write(const ElementList& elements, DocumentWriteChecks::Failures& failures,
           DocumentWriteChecks::ReaderLimits& readerLimits, std::vector<std::string>& pieces,
           const Options& options);

// The pieces in one string, copied on at most `width` threads of `executor`, each piece let go once
// copied; room is left for one more byte.
std::string joined(std::vector<std::string>& pieces, Executor* executor, int width);

} // namespace ParallelElementsWrite

} // namespace vantiro
