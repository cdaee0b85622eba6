// The live PNG data step: the file's chunks written by hand around one zlib stream that the bands make
// in pieces, each band's rows filtered and deflated on the thread that drew them. A band's piece ends with
// a full flush (the last with the stream's end), so the pieces in row order are the whole stream; their
// Adler-32 values combine into its trailer. The bytes depend on the band cut alone, never on threads.
#pragma once

#include "DrawExport/PNG/PNGImageEncoder.hpp"

#include <memory>

namespace vantiro {

namespace detail {

// Nothing when the plan's size or resolution cannot be written in the file's header.
std::unique_ptr<PNGDataSink> makeDeflatePNGDataSink(const PNGPixelPlan& plan, int compressionLevel);

} // namespace detail

} // namespace vantiro
