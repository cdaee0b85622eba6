/*
 * Holds the export backends in the order given and answers lookups by walking that list. The
 * constructor drops clashing backends, so at most one can match an identifier or an extension, and
 * the first match found is the only one. defects applies similar checks to a raw list, without
 * building a registry, and reports what it finds. Extensions pass through the same lowercasing
 * when stored for comparison and when looked up, which is what makes case irrelevant.
 */
#include "DrawExport/Registry/ExportFormatRegistry.hpp"

#include "DrawExport/PNG/PNGExportBackend.hpp"
#include "DrawExport/SVG/SVGExportBackend.hpp"

#include <algorithm>
#include <cctype>
#include <unordered_set>
#include <utility>

namespace vantiro {

namespace {

std::string registryLowercased(std::string_view text) {
    std::string lower(text);
    // The parameter is unsigned char because std::tolower is undefined for negative values other
    // than EOF, which a plain char can hold for non-ASCII bytes.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

} // namespace

ExportFormatRegistry::ExportFormatRegistry(std::vector<AnyExportFormatBackend> backends) {
    std::unordered_set<ExportFormatID> ids;
    std::unordered_set<std::string> extensions;
    for (AnyExportFormatBackend& backend : backends) {
        const ExportFormatDescriptor& descriptor = backend.descriptor();
        std::string extension = registryLowercased(descriptor.filenameExtension);
        // Both keys are tested before either is recorded, so a dropped backend claims nothing.
        // Given svg/svg, svg/png and png/png as identifier/extension, the second is dropped and
        // the third is still kept.
        if (ids.contains(descriptor.id) || extensions.contains(extension))
            continue;
        ids.insert(descriptor.id);
        extensions.insert(std::move(extension));
        // The descriptor reference may not survive this move, so its identifier is copied into the
        // set first.
        backends_.push_back(std::move(backend));
    }
}

const ExportFormatRegistry& ExportFormatRegistry::standard() {
    static const ExportFormatRegistry registry = standard(nullptr);
    return registry;
}

ExportFormatRegistry ExportFormatRegistry::standard(Executor* executor) {
    PNGImageEncoder encoder = PNGImageEncoder::live();
    // Set before the encoder is moved into its backend below; null is what the shared registry
    // passes.
    encoder.executor = executor;
    return ExportFormatRegistry({AnyExportFormatBackend(SVGExportBackend{TextFontAssetCatalog::shared()}),
                                 AnyExportFormatBackend(PNGExportBackend{std::move(encoder)})});
}

// Unlike the constructor, this records the keys of clashing backends too. For svg/svg, svg/png and
// png/png it reports the identifier svg and then the extension png, although a registry would keep
// the third backend.
std::vector<ExportRegistryDefect>
ExportFormatRegistry::defects(const std::vector<AnyExportFormatBackend>& backends) {
    std::vector<ExportRegistryDefect> found;
    std::unordered_set<ExportFormatID> ids;
    std::unordered_set<std::string> extensions;
    for (const AnyExportFormatBackend& backend : backends) {
        const ExportFormatDescriptor& descriptor = backend.descriptor();
        if (!ids.insert(descriptor.id).second)
            found.push_back({ExportRegistryDefect::DuplicateFormatID{descriptor.id}});
        std::string extension = registryLowercased(descriptor.filenameExtension);
        // Inserted as a copy, so that the string is still whole when it moves into the defect.
        if (!extensions.insert(extension).second)
            found.push_back({ExportRegistryDefect::DuplicateFilenameExtension{std::move(extension)}});
        // A new set for each backend: setting identifiers need to be unique only within their own
        // format.
        std::unordered_set<ExportSettingID> settings;
        for (const ExportSettingDescriptor& setting : descriptor.settings)
            if (!settings.insert(setting.id).second)
                found.push_back({ExportRegistryDefect::DuplicateSettingID{descriptor.id, setting.id}});
    }
    return found;
}

std::vector<ExportFormatDescriptor> ExportFormatRegistry::descriptors() const {
    std::vector<ExportFormatDescriptor> all;
    all.reserve(backends_.size());
    for (const AnyExportFormatBackend& backend : backends_)
        all.push_back(backend.descriptor());
    return all;
}

std::vector<ExportFormatID> ExportFormatRegistry::formatIDs() const {
    std::vector<ExportFormatID> ids;
    ids.reserve(backends_.size());
    for (const AnyExportFormatBackend& backend : backends_)
        ids.push_back(backend.descriptor().id);
    return ids;
}

// The pointer refers into this registry's own list, so it must not be used after the registry is
// destroyed or assigned to. Null means not registered.
const AnyExportFormatBackend* ExportFormatRegistry::backend(const ExportFormatID& id) const {
    for (const AnyExportFormatBackend& backend : backends_)
        if (backend.descriptor().id == id)
            return &backend;
    return nullptr;
}

std::optional<ExportFormatDescriptor> ExportFormatRegistry::descriptor(const ExportFormatID& id) const {
    const AnyExportFormatBackend* found = backend(id);
    return found != nullptr ? std::optional(found->descriptor()) : std::nullopt;
}

std::optional<ExportFormatID> ExportFormatRegistry::formatID(std::string_view filenameExtension) const {
    // Only case is evened out; the text is compared whole, so a leading dot counts.
    const std::string wanted = registryLowercased(filenameExtension);
    for (const AnyExportFormatBackend& backend : backends_)
        if (registryLowercased(backend.descriptor().filenameExtension) == wanted)
            return backend.descriptor().id;
    return std::nullopt;
}

std::optional<ExportFormatID> ExportFormatRegistry::defaultFormatID() const {
    // Looked up by identifier, so SVG is the default wherever it stands in the list.
    if (backend(SVGExportBackend::formatID()) != nullptr)
        return SVGExportBackend::formatID();
    if (backends_.empty())
        return std::nullopt;
    return backends_.front().descriptor().id;
}

std::optional<ExportFormatID>
ExportFormatRegistry::resolvedFormatID(const std::optional<ExportFormatID>& id) const {
    // An absent identifier and an unregistered one both fall through to the default, so the result
    // is empty only when the registry is.
    if (id && backend(*id) != nullptr)
        return id;
    return defaultFormatID();
}

} // namespace vantiro
