// The bridge between the export sheet and a format: a size estimate or the reason the settings are
// unusable while the user edits, and on confirmation a job that makes the file on any thread.
#pragma once

#include "DrawExport/Contracts/ExportFailure.hpp"
#include "DrawExport/Contracts/ExportReport.hpp"

#include <cstdint>
#include <expected>
#include <functional>
#include <optional>
#include <string_view>
#include <variant>

namespace vantiro {

struct ExportOutputEstimate {
    std::int64_t pixelWidth = 0;
    std::int64_t pixelHeight = 0;
    // For PNG the uncompressed bitmap, not the file.
    std::int64_t byteCount = 0;

    bool operator==(const ExportOutputEstimate&) const = default;
};

struct ExportDraftEvaluation {
    // Ready, with an estimate when the format can predict its size; or the reason it cannot export.
    std::variant<std::optional<ExportOutputEstimate>, ExportFailure> value;

    static ExportDraftEvaluation ready(std::optional<ExportOutputEstimate> estimate) { return {estimate}; }
    static ExportDraftEvaluation invalid(ExportFailure failure) { return {std::move(failure)}; }

    bool isReady() const { return value.index() == 0; }
    std::optional<ExportOutputEstimate> estimate() const {
        return isReady() ? std::get<0>(value) : std::nullopt;
    }
    std::optional<ExportFailure> failure() const {
        return isReady() ? std::nullopt : std::optional(std::get<1>(value));
    }

    bool operator==(const ExportDraftEvaluation&) const = default;
};

// Takes a file's next bytes as they are made; false when it cannot, and it takes no more.
using ExportByteSink = std::function<bool(std::string_view bytes)>;

// The work owns copies of everything it reads, so it can run on any thread after the sheet and the
// document have moved on.
struct ExportJob {
    ExportFormatID formatID;
    std::function<std::expected<ExportArtifact, ExportFailure>()> work;
    // The same work handing the file's bytes to the sink as they are made, where the format makes them in
    // pieces: the report, or `destinationWriteFailed` when the sink refused them. Absent otherwise.
    std::function<std::expected<ExportReport, ExportFailure>(const ExportByteSink&)> streamingWork = nullptr;

    std::expected<ExportArtifact, ExportFailure> run() const { return work(); }
};

} // namespace vantiro
