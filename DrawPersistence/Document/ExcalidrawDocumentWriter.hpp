// The write path of the Excalidraw document codec: a snapshot to document bytes, keys sorted at every
// level, pretty-printed (compact when only that keeps it within the reader's size limit), ending in exactly
// one line feed, with every unknown key that a load kept.
#pragma once

#include "DrawModel/Scene/SceneSnapshot.hpp"
#include "DrawPersistence/Codec/ExcalidrawCodecError.hpp"
#include "Platform/Concurrency/Executor.hpp"

#include <cstddef>
#include <expected>
#include <string>
#include <string_view>

namespace vantiro {

namespace ExcalidrawDocumentWriter {

struct WriteOptions {
    // Documents with at least this many elements have them encoded and written on several threads, with
    // the same outcome (ParallelElementsWrite); smaller ones are written on the calling thread alone.
    std::size_t parallelFromElements = 2048;
    // Threads for such a write; absent: it runs on the calling thread alone.
    Executor* executor = nullptr;
    // Elements a thread takes at a time.
    std::size_t elementsPerBatch = 128;
};

// Fails with invalidGridSize, an error of the element writer, invalidOutputJSON when the serializer
// refuses the tree (extra properties nested beyond depth 64, for instance), or outputLimitExceeded when
// the reader would refuse the document under its default limits (too many bytes, an overlong string or
// key, too many elements, points or pressures), with the violation the reader would report, or would
// change a live element for breaking one of them (a coordinate, size or point beyond the coordinate
// magnitude, a line or arrow beyond the linear extent: coordinateMagnitude, linearExtent). Nothing
// partial is returned.
std::expected<std::string, ExcalidrawCodecError> write(const SceneSnapshot& snapshot, std::string_view source,
                                                       const WriteOptions& options = {});

} // namespace ExcalidrawDocumentWriter

} // namespace vantiro
