// The one error of the export engine. Carries no text: the export messages word it, the telemetry logs
// its phase.
#pragma once

#include "DrawExport/Contracts/ExportIdentifiers.hpp"

#include <optional>

namespace vantiro {

struct ExportFailure {
    enum class Kind {
        invalidOptions,
        preparationPending,
        invalidSetting, // with the setting
        noExportableContent,
        invalidBounds,
        dimensionLimitExceeded,
        bitmapMemoryLimitExceeded,
        allocationFailed,
        renderFailed,
        encodingFailed,
        destinationWriteFailed,
    };
    Kind kind = Kind::invalidOptions;
    std::optional<ExportSettingID> setting;
    // For destinationWriteFailed: the operating system's error number when there was one, else 0.
    int systemError = 0;

    static ExportFailure of(Kind kind) { return {kind, std::nullopt}; }
    static ExportFailure invalidSetting(ExportSettingID id) { return {Kind::invalidSetting, std::move(id)}; }
    static ExportFailure destinationWrite(int systemError) {
        return {Kind::destinationWriteFailed, std::nullopt, systemError};
    }

    bool operator==(const ExportFailure&) const = default;
};

} // namespace vantiro
