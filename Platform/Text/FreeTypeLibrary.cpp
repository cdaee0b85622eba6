/*
 * Hands callers one FreeType instance, initialised by whichever thread asks first; if that fails,
 * its `library` stays null.
 */
#include "Platform/Text/FreeTypeLibrary.hpp"

namespace vantiro {

namespace Text {

FreeTypeLibrary& FreeTypeLibrary::shared() {
    static FreeTypeLibrary* const instance = [] {
        auto* created = new FreeTypeLibrary;
        if (FT_Init_FreeType(&created->library) != 0)
            created->library = nullptr;
        return created;
    }();
    return *instance;
}

} // namespace Text

} // namespace vantiro
