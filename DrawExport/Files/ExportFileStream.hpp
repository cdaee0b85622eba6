// A destination written in pieces, so that a large export reaches its file while the rest of it is still
// being encoded instead of all at once after the last piece. Nothing at the destination changes until
// `commit`, which makes the bytes appended so far its whole contents; dropped uncommitted, or after a
// failure, the stream leaves the destination as it was and nothing beside it.
#pragma once

#include <string_view>

namespace vantiro {

class ExportFileStream {
public:
    virtual ~ExportFileStream() = default;
    // False when the bytes cannot be taken; the stream is then unusable.
    virtual bool append(std::string_view bytes) = 0;
    // False when the destination could not be replaced; it is then as it was.
    virtual bool commit() = 0;
    // The operating system's error number of the failure that made the stream unusable; 0 when there was
    // none or the file system gave none.
    virtual int systemError() const { return 0; }
};

} // namespace vantiro
