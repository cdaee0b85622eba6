// The one spelling of a document's file that the application keys its windows by: absolute, with links and
// "." and ".." resolved as far as the path exists, so that two spellings of one file (a relative path, a
// link) name one window, and a save replaces the file a link points at rather than the link.
#pragma once

#include <string>

namespace vantiro {

std::string canonicalDocumentPath(const std::string& path);

} // namespace vantiro
