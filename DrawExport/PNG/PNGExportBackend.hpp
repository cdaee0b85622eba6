// Raster export: the PNG format with its one setting, the scale; a plan whose pixel plan fixes the
// bitmap; the size estimate the export sheet shows; and the job that renders, encodes and reports.
#pragma once

#include "DrawExport/Backend/ExportFormatBackend.hpp"
#include "DrawExport/PNG/PNGImageEncoder.hpp"
#include "DrawExport/PNG/PNGPixelPlan.hpp"

#include <array>
#include <expected>
#include <optional>

namespace vantiro {

struct PNGExportOptions {
    static constexpr std::array scalePresets{1.0, 2.0};
    static constexpr double defaultScale = 2;

    double scale = defaultScale;

    // Nothing for a scale that is not finite or not above 0.
    static std::optional<PNGExportOptions> make(double scale);

    bool operator==(const PNGExportOptions&) const = default;
};

struct PNGExportBackend {
    struct Plan {
        PNGExportOptions options;
        PNGPixelPlan pixels;

        bool operator==(const Plan&) const = default;
    };

    static const ExportFormatID& formatID();
    static const ExportSettingID& scaleSettingID();
    static const ExportSettingDescriptor& scaleSetting();

    PNGImageEncoder encoder = PNGImageEncoder::live();

    // Built once.
    const ExportFormatDescriptor& descriptor() const;
    // invalidSetting("png.scale") without a usable scale (no fallback to the default), or the pixel
    // plan's failure.
    std::expected<Plan, ExportFailure> makePlan(const ExportSettingDraft& settings,
                                                const PreparedExportDocument& document) const;
    std::optional<ExportOutputEstimate> estimate(const Plan& plan) const { return plan.pixels.estimate(); }
    ExportJob makeJob(const Plan& plan, const PreparedExportDocument& document) const;
    // The job's work.
    std::expected<ExportArtifact, ExportFailure> makeArtifact(const PreparedExportDocument& document,
                                                              const Plan& plan) const;
    // The job's streaming work: the same file handed to the output band by band, and its report.
    std::expected<ExportReport, ExportFailure> writeArtifact(const PreparedExportDocument& document,
                                                             const Plan& plan,
                                                             const ExportByteSink& output) const;
};

static_assert(ExportFormatBackend<PNGExportBackend>);

} // namespace vantiro
