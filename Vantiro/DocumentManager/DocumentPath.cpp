/*
 * Makes a path absolute and then resolves it against the disk, falling back to a less resolved
 * spelling instead of throwing.
 */
#include "Vantiro/DocumentManager/DocumentPath.hpp"

#include <filesystem>
#include <system_error>

namespace vantiro {

std::string canonicalDocumentPath(const std::string& path) {
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(path, error);
    if (error)
        return path;
    const std::filesystem::path canonical = std::filesystem::weakly_canonical(absolute, error);
    // When resolving fails, "." and ".." are still removed, by text alone.
    return error ? absolute.lexically_normal().string() : canonical.string();
}

} // namespace vantiro
