// Exported bytes reach the destination in one atomic step: a failed or interrupted export never leaves a
// half-written file and never destroys the file already there. The file system is a replaceable record;
// the writer turns any of its failures into its one error, keeping the system's reason.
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

struct ExportWriteError {
    enum class Kind { temporaryWriteFailed };
    Kind kind = Kind::temporaryWriteFailed;
    // The operating system's error number when the file system gave one, else 0.
    int systemError = 0;

    bool operator==(const ExportWriteError&) const = default;
};

struct AtomicExportWriter {
    ExportFileSystem fileSystem = ExportFileSystem::live();

    // Any failure is the one error, with the system's error number kept so the user can be told why.
    std::expected<void, ExportWriteError> write(std::string_view bytes,
                                                const std::string& destination) const {
        if (!fileSystem.writeAtomically)
            return std::unexpected(ExportWriteError{});
        const std::expected<void, Files::WriteError> written = fileSystem.writeAtomically(bytes, destination);
        if (!written)
            return std::unexpected(
                ExportWriteError{ExportWriteError::Kind::temporaryWriteFailed, written.error().systemError});
        return {};
    }
};

} // namespace vantiro
