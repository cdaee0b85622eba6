// The process's one FreeType library. FreeType lets faces of one library live on different threads as
// long as faces are created and released one at a time; `lock` orders those calls.
#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H

#include <mutex>

namespace vantiro {

namespace Text {

struct FreeTypeLibrary {
    FT_Library library = nullptr;
    std::mutex lock;

    // Created on first use and kept for the life of the process: Cairo may release the faces it holds
    // as late as process exit.
    static FreeTypeLibrary& shared();
};

} // namespace Text

} // namespace vantiro
