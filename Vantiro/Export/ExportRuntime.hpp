// The export engine as the export controller reaches it: preparing the drawing for the sheet, and running
// a confirmed job through to the file. Both run off the main thread; the live values bridge to the
// engine's preparation, its telemetry and the atomic writer, and tests put their own in their place.
#pragma once

#include "DrawExport/Contracts/ExportJob.hpp"
#include "DrawExport/Files/AtomicExportWriter.hpp"
#include "DrawExport/Preparation/ExportPreparation.hpp"
#include "Platform/Concurrency/Executor.hpp"

#include <any>
#include <expected>
#include <functional>
#include <string>
#include <variant>

namespace vantiro {

// A job's error: the engine's failure, or an error of a replaced runner's own kind, which the flow
// reports as an encoding failure (the destination was never reached through the engine's writer).
struct ExportJobError {
    std::variant<ExportFailure, std::any> error;

    ExportFailure failure() const {
        const ExportFailure* failure = std::get_if<ExportFailure>(&error);
        return failure ? *failure : ExportFailure::of(ExportFailure::Kind::encodingFailed);
    }
};

struct ExportPreparationRunner {
    // Cannot fail: an unexportable drawing still prepares, and the sheet says why.
    std::function<PreparedExportSource(const ExportPreparationRequest&)> prepare;
};

struct ExportJobRunner {
    std::function<std::expected<ExportReport, ExportJobError>(const ExportJob&,
                                                              const std::string& destination)>
        run;

    // performExportJob over the live file system.
    static ExportJobRunner live();
};

struct ExportRuntime {
    ExportPreparationRunner preparation;
    ExportJobRunner job;

    // The engine's preparation (a request without an executor builds its render scene on `executor`, which
    // must outlive the runtime) and the live job runner.
    static ExportRuntime live(Executor* executor);
};

// Encodes under an "encoding" interval, then writes atomically under a "destination-write" interval; each
// failure logged once with its phase. Every write failure is destinationWriteFailed, and nothing is left at
// the destination but what was there before. A job that makes its file in pieces, on a file system that
// takes them, hands each to the temporary file while encoding; only the replacement is left for the end.
std::expected<ExportReport, ExportFailure>
performExportJob(const ExportJob& job, const std::string& destination, const ExportFileSystem& fileSystem);

} // namespace vantiro
