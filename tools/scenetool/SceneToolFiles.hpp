// How scenetool reads the document it is given and writes what it makes: whole files only, read within
// the codec's size limit, written beside the destination and renamed over it, never over the input.
// Failures come back as the text the tool prints, saying why.
#pragma once

#include "DrawPersistence/Document/ExcalidrawCodec.hpp"

#include <expected>
#include <functional>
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

// The same checks and replacement with the bytes arriving in pieces: `produce` hands them to the sink it
// is given as they are made and says whether it succeeded; only then is `out` replaced. A refusal of
// `produce`'s own is its to report (the result is then empty), a failed write comes back as its text, and
// either way `out` is as it was.
std::expected<bool, std::string>
streamOutput(const std::string& in, const std::string& out,
             const std::function<bool(const std::function<bool(std::string_view)>&)>& produce);

} // namespace SceneToolFiles

} // namespace vantiro
