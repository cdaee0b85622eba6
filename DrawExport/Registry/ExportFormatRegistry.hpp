// The one list of export formats the application offers, in menu order: lookups by format identifier
// (exact) and by file-name extension (ignoring case), the default format, and a report of the duplicates
// a list of backends holds. Duplicates are resolved when the registry is built: the first one wins.
#pragma once

#include "DrawExport/Backend/ExportFormatBackend.hpp"
#include "Platform/Concurrency/Executor.hpp"

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace vantiro {

struct ExportRegistryDefect {
    struct DuplicateFormatID {
        ExportFormatID format;
        bool operator==(const DuplicateFormatID&) const = default;
    };
    struct DuplicateFilenameExtension {
        std::string extension; // lower case
        bool operator==(const DuplicateFilenameExtension&) const = default;
    };
    struct DuplicateSettingID {
        ExportFormatID format;
        ExportSettingID setting;
        bool operator==(const DuplicateSettingID&) const = default;
    };
    std::variant<DuplicateFormatID, DuplicateFilenameExtension, DuplicateSettingID> value;

    bool operator==(const ExportRegistryDefect&) const = default;
};

class ExportFormatRegistry {
public:
    // Keeps the first backend for each identifier and for each extension.
    explicit ExportFormatRegistry(std::vector<AnyExportFormatBackend> backends);

    // SVG with the process's font files, then PNG with the live encoder; built once. Its PNG bands are
    // drawn one after the other on the exporting thread.
    static const ExportFormatRegistry& standard();
    // The same formats, the PNG bands drawn on `executor`, which must outlive the registry.
    static ExportFormatRegistry standard(Executor* executor);

    static std::vector<ExportRegistryDefect> defects(const std::vector<AnyExportFormatBackend>& backends);

    const std::vector<AnyExportFormatBackend>& backends() const { return backends_; }
    std::vector<ExportFormatDescriptor> descriptors() const;
    std::vector<ExportFormatID> formatIDs() const;
    const AnyExportFormatBackend* backend(const ExportFormatID& id) const;
    std::optional<ExportFormatDescriptor> descriptor(const ExportFormatID& id) const;
    std::optional<ExportFormatID> formatID(std::string_view filenameExtension) const;
    // "svg" when registered, else the first backend's; nothing for an empty registry.
    std::optional<ExportFormatID> defaultFormatID() const;
    // The given identifier when it is registered, else the default.
    std::optional<ExportFormatID> resolvedFormatID(const std::optional<ExportFormatID>& id) const;

private:
    std::vector<AnyExportFormatBackend> backends_;
};

} // namespace vantiro
