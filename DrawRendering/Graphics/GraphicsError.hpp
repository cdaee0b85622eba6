// Why the graphics layer could not make or write an image surface. Carries no user text: callers name
// the file or the size themselves.
#pragma once

namespace vantiro {

namespace Graphics {

enum class GraphicsError {
    invalidSize, // a width or height below 1 or above the largest surface Cairo accepts
    outOfMemory, // Cairo could not allocate the surface or the context
    writeFailed, // the PNG file could not be written
    readFailed,  // the PNG file could not be read or decoded
};

} // namespace Graphics

} // namespace vantiro
