// How scenetool reads the document it is given and writes what it makes: whole files only, read within
// the codec's size limit, written beside the destination and renamed over it, never over the input.
// Failures come back as the text the tool prints, saying why.
#pragma once

#include "DrawPersistence/Document/ExcalidrawCodec.hpp"

#include <expected>
#include <string>
#include <string_view>

namespace vantiro {

namespace SceneToolFiles {

// The document, read whole only once it is known to be a regular file within the codec's size limit.
std::expected<std::string, std::string> readDocument(const std::string& path, const ExcalidrawCodec& codec);

// Refuses an output that is the input file itself, under any name (a link to it included). A symbolic
// link at `out` is replaced by the file, not written through; a failed write leaves `out` as it was.
std::expected<void, std::string> writeOutput(const std::string& in, const std::string& out,
                                             std::string_view bytes);

} // namespace SceneToolFiles

} // namespace vantiro
