/*
 * Runs an export job to its destination file and wires up the live runtime. A job that can stream,
 * on a file system that can open atomically, sends its bytes to the file as they are made and
 * commits at the end. Otherwise the whole artifact is built in memory first and then handed to the
 * atomic writer. Both paths time encoding and writing separately, log a failure under the phase it
 * belongs to, and log completion only after the file is in place.
 */
#include "Vantiro/Export/ExportRuntime.hpp"

#include "DrawExport/Telemetry/ExportTelemetry.hpp"

#include <memory>
#include <string_view>

namespace vantiro {

namespace {

// The file's bytes go to the temporary file as the job makes them; the destination is replaced once the
// job has succeeded.
std::expected<ExportReport, ExportFailure> performStreamingExportJob(const ExportJob& job,
                                                                     const std::string& destination,
                                                                     const ExportFileSystem& fileSystem) {
    // Declared before the lambda, which holds it by reference: a failed open leaves it null and
    // reports system error 0, while a later failure asks the stream for its error.
    std::unique_ptr<ExportFileStream> file;
    const auto writeFailed = [&job, &file] {
        ExportTelemetry::logFailure(ExportPhase::destinationWrite, job.formatID);
        return std::unexpected(ExportFailure::destinationWrite(file ? file->systemError() : 0));
    };
    file = fileSystem.openAtomically(destination);
    if (!file)
        return writeFailed();
    ExportTelemetry::Interval encoding = ExportTelemetry::begin(ExportPhase::encoding);
    std::expected<ExportReport, ExportFailure> report =
        job.streamingWork([&file](std::string_view bytes) { return file->append(bytes); });
    // The return leaves without a commit. The interval is closed first, with zeros, because there
    // is no report to take figures from.
    if (!report) {
        ExportTelemetry::end(encoding, 0, 0);
        // A refused append comes back through the job as its own failure. It is reported as a
        // write failure, with the stream's system error, and not as an encoding failure.
        if (report.error().kind == ExportFailure::Kind::destinationWriteFailed)
            return writeFailed();
        ExportTelemetry::logFailure(ExportPhase::encoding, job.formatID);
        return std::unexpected(report.error());
    }
    ExportTelemetry::end(encoding, *report);

    ExportTelemetry::Interval write = ExportTelemetry::begin(ExportPhase::destinationWrite);
    // The bytes were already appended during encoding, so this interval covers the commit alone.
    const bool committed = file->commit();
    ExportTelemetry::end(write, 0, 0);
    if (!committed)
        return writeFailed();
    ExportTelemetry::logCompleted(*report);
    return std::move(*report);
}

} // namespace

std::expected<ExportReport, ExportFailure>
performExportJob(const ExportJob& job, const std::string& destination, const ExportFileSystem& fileSystem) {
    // Both halves are needed: a job without streaming work, or a file system without
    // openAtomically, takes the path through memory.
    if (job.streamingWork && fileSystem.openAtomically)
        return performStreamingExportJob(job, destination, fileSystem);
    ExportTelemetry::Interval encoding = ExportTelemetry::begin(ExportPhase::encoding);
    // A job without work becomes an encoding failure instead of a call to an empty function.
    std::expected<ExportArtifact, ExportFailure> artifact =
        job.work ? job.run() : std::unexpected(ExportFailure::of(ExportFailure::Kind::encodingFailed));
    if (!artifact) {
        ExportTelemetry::end(encoding, 0, 0);
        ExportTelemetry::logFailure(ExportPhase::encoding, job.formatID);
        return std::unexpected(artifact.error());
    }
    ExportTelemetry::end(encoding, artifact->report);

    ExportTelemetry::Interval write = ExportTelemetry::begin(ExportPhase::destinationWrite);
    const std::expected<void, ExportWriteError> written =
        AtomicExportWriter{fileSystem}.write(artifact->data, destination);
    ExportTelemetry::end(write, 0, 0);
    if (!written) {
        ExportTelemetry::logFailure(ExportPhase::destinationWrite, job.formatID);
        return std::unexpected(ExportFailure::destinationWrite(written.error().systemError));
    }
    ExportTelemetry::logCompleted(artifact->report);
    // The report is moved out last, after the writer has used the data and telemetry has read the
    // report.
    return std::move(artifact->report);
}

ExportJobRunner ExportJobRunner::live() {
    // The runner owns its file system, captured by value, so it can be copied and kept without
    // anything else staying alive for it.
    return {[fileSystem = ExportFileSystem::live()](const ExportJob& job, const std::string& destination)
                -> std::expected<ExportReport, ExportJobError> {
        std::expected<ExportReport, ExportFailure> report = performExportJob(job, destination, fileSystem);
        if (!report)
            return std::unexpected(ExportJobError{report.error()});
        return std::move(*report);
    }};
}

ExportRuntime ExportRuntime::live(Executor* executor) {
    return {
        {[executor](const ExportPreparationRequest& request) {
            // An executor named by the request wins. Otherwise a copy gets the one given to
            // live(), since the request itself is const. That executor is held as a plain pointer
            // and must outlive the runtime's preparations.
            if (request.executor != nullptr)
                return ExportPreparation::prepareSource(request);
            ExportPreparationRequest onExecutor = request;
            onExecutor.executor = executor;
            return ExportPreparation::prepareSource(onExecutor);
        }},
        ExportJobRunner::live(),
    };
}

} // namespace vantiro
