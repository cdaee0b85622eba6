/*
 * Looks up freehand records by exact file name; the form without a folder needs the process's
 * bundle and stops the program when there is none.
 */
#include "DrawRendering/Freehand/BundledFreehandRecords.hpp"

#include "DrawRendering/Fonts/RenderingResourceBundle.hpp"

namespace vantiro {

namespace BundledFreehandRecords {

std::optional<std::filesystem::path> url(std::string_view named) {
    return url(named, RenderingResourceBundle::location());
}

std::optional<std::filesystem::path> url(std::string_view named, const std::filesystem::path& bundle) {
    return RenderingResourceBundle::fileIn(bundle / "Freehand", named);
}

} // namespace BundledFreehandRecords

} // namespace vantiro
