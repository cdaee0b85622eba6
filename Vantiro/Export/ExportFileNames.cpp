/*
 * Builds file names for an export, either from a document title or by switching an existing name
 * to another format's extension.
 */
#include "Vantiro/Export/ExportFileNames.hpp"

#include "Platform/Unicode/Whitespace.hpp"

namespace vantiro {

namespace ExportFileNames {

namespace {

// The position of the last component's extension dot, or npos; a leading dot starts a name, not an
// extension.
std::size_t extensionDot(std::string_view name) {
    const std::size_t slash = name.rfind('/');
    const std::size_t start = slash == std::string_view::npos ? 0 : slash + 1;
    const std::size_t dot = name.rfind('.');
    // In "v1.2/plan" the dot lies before the last component, and in ".plan" it starts the name, so
    // neither counts.
    if (dot == std::string_view::npos || dot <= start)
        return std::string_view::npos;
    return dot;
}

} // namespace

std::string defaultExportFileName(std::string_view title, std::string_view filenameExtension) {
    std::string name = Unicode::trimmingWhitespaceAndNewlines(title);
    // Trimmed again because removing the extension can expose a space: "Plan .x" gives "Plan".
    if (const std::size_t dot = extensionDot(name); dot != std::string_view::npos)
        name = Unicode::trimmingWhitespaceAndNewlines(std::string_view(name).substr(0, dot));
    return (name.empty() ? std::string("Untitled") : name) + "." + std::string(filenameExtension);
}

std::string adjustedExportFileName(std::string_view name, std::string_view filenameExtension,
                                   const ExportFormatRegistry& registry) {
    const std::size_t dot = extensionDot(name);
    // An ending the registry does not know is taken as part of the name and left alone. A bare
    // trailing dot is replaced, so "plan." becomes "plan.png" for "png".
    if (dot != std::string_view::npos && dot + 1 < name.size() && !registry.formatID(name.substr(dot + 1)))
        return std::string(name);
    const std::string_view stem = dot == std::string_view::npos ? name : name.substr(0, dot);
    if (stem.empty())
        return std::string(name);
    return std::string(stem) + "." + std::string(filenameExtension);
}

} // namespace ExportFileNames

} // namespace vantiro
