// Exported bytes reach the destination in one atomic step: a failed or interrupted export never leaves a
// half-written file and never destroys the file already there. The file system is a replaceable record;
// the writer turns any of its failures into its one error.
#pragma once

#include "Platform/Files/AtomicFile.hpp"

#include <expected>
#include <functional>
#include <string>
#include <string_view>

namespace vantiro {

struct ExportFileSystem {
    std::function<std::expected<void, Files::WriteError>(std::string_view bytes,
                                                         const std::string& destination)>
        writeAtomically;

    // A temporary file in the destination's folder, written, flushed, renamed over the destination, the
    // folder synced; the temporary removed on any failure; a missing folder fails and creates nothing.
    static ExportFileSystem live() {
        return ExportFileSystem{[](std::string_view bytes, const std::string& destination) {
            return Files::writeAtomically(destination, bytes);
        }};
    }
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
