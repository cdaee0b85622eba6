// The live PNG data step over libpng: rows streamed into a growing byte buffer as they come.
#pragma once

#include "DrawExport/PNG/PNGImageEncoder.hpp"

#include <memory>

namespace vantiro {

namespace detail {

// Nothing when libpng cannot start or the header cannot be written.
std::unique_ptr<PNGDataSink> makeLibPNGDataSink(const PNGPixelPlan& plan, int compressionLevel);

} // namespace detail

} // namespace vantiro
