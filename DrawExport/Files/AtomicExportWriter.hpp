// Exported bytes reach the destination in one atomic step: a failed or interrupted export never leaves a
// half-written file and never destroys the file already there. The file system is a replaceable record;
// the writer turns any of its failures into its one error.
#pragma once

#include "DrawExport/Files/ExportFileStream.hpp"
#include "Platform/Files/AtomicFile.hpp"

#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace vantiro {

struct ExportFileSystem {
    std::function<std::expected<void, Files::WriteError>(std::string_view bytes,
                                                         const std::string& destination)>
        writeAtomically;

    // The same replacement with the bytes arriving in pieces; absent where a file system writes whole
    // files only, and the exporters then hand it the whole file.
    std::function<std::unique_ptr<ExportFileStream>(const std::string& destination)> openAtomically = nullptr;

    // A temporary file in the destination's folder, written, flushed, renamed over the destination, the
    // folder synced; the temporary removed on any failure; a missing folder fails and creates nothing.
    static ExportFileSystem live();
};

enum class ExportWriteError { temporaryWriteFailed };

struct AtomicExportWriter {
    ExportFileSystem fileSystem = ExportFileSystem::live();

    // The file system's own error is not kept.
    std::expected<void, ExportWriteError> write(std::string_view bytes,
                                                const std::string& destination) const {
        if (!fileSystem.writeAtomically || !fileSystem.writeAtomically(bytes, destination))
            return std::unexpected(ExportWriteError::temporaryWriteFailed);
        return {};
    }
};

} // namespace vantiro
