/*
 * Offers PNG to the export as a format with a scale setting. A settings draft and a document
 * become a plan, and the plan with its document becomes a job that can run later in two ways: one
 * returns the whole file, the other passes it to an output as it is made. Both go through the same
 * encoder and build their report from the plan and the render result.
 */
#include "DrawExport/PNG/PNGExportBackend.hpp"

#include <cmath>
#include <memory>
#include <tuple>

namespace vantiro {

namespace {

ExportReport reportOf(const PreparedExportDocument& document, const PNGExportBackend::Plan& plan,
                      const PNGImageEncoder::Rendered& rendered) {
    const auto issues = static_cast<std::int64_t>(rendered.report.issues.size());
    ExportReport report;
    report.formatID = PNGExportBackend::formatID();
    report.elementCount = static_cast<std::int64_t>(document.scene->elements.size());
    report.omittedElementCount = static_cast<std::int64_t>(document.scene->omissions.size());
    report.rejectedPrimitiveCount = issues;
    report.pixelWidth = plan.pixels.pixelWidth;
    report.pixelHeight = plan.pixels.pixelHeight;
    report.bitmapByteCount = plan.pixels.bitmapByteCount;
    report.byteCount = rendered.byteCount;
    report.notices = document.notices;
    // One notice carries the count: three issues add a single notice, not three.
    if (issues > 0)
        report.notices.push_back(ExportNotice::rejectedPrimitives(issues));
    return report;
}

} // namespace

std::optional<PNGExportOptions> PNGExportOptions::make(double scale) {
    // The presets do not bind here: 1.5 passes, while 0, -1, infinity and NaN give nothing.
    if (!std::isfinite(scale) || !(scale > 0))
        return std::nullopt;
    return PNGExportOptions{scale};
}

const ExportFormatID& PNGExportBackend::formatID() {
    // Built on the first call and kept to the program's end, so the returned reference stays
    // valid.
    static const ExportFormatID id{"png"};
    return id;
}

const ExportSettingID& PNGExportBackend::scaleSettingID() {
    static const ExportSettingID id{"png.scale"};
    return id;
}

const ExportSettingDescriptor& PNGExportBackend::scaleSetting() {
    static const ExportSettingDescriptor setting{
        scaleSettingID(), "Scale",
        ExportSettingKind{ExportSettingKind::Scale{
            {PNGExportOptions::scalePresets.begin(), PNGExportOptions::scalePresets.end()},
            PNGExportOptions::defaultScale}}};
    return setting;
}

const ExportFormatDescriptor& PNGExportBackend::descriptor() const {
    static const ExportFormatDescriptor descriptor{
        formatID(),
        "PNG",
        "png",
        "public.png",
        {ExportBackgroundMode::document, ExportBackgroundMode::transparent},
        {scaleSetting()}};
    return descriptor;
}

std::expected<PNGExportBackend::Plan, ExportFailure>
PNGExportBackend::makePlan(const ExportSettingDraft& settings, const PreparedExportDocument& document) const {
    const std::optional<double> scale = settings.numberValue(scaleSettingID());
    const std::optional<PNGExportOptions> options = scale ? PNGExportOptions::make(*scale) : std::nullopt;
    if (!options)
        return std::unexpected(ExportFailure::invalidSetting(scaleSettingID()));
    std::expected<PNGPixelPlan, ExportFailure> pixels =
        PNGPixelPlan::make(document.exportBounds, options->scale);
    if (!pixels)
        return std::unexpected(pixels.error());
    return Plan{*options, *pixels};
}

ExportJob PNGExportBackend::makeJob(const Plan& plan, const PreparedExportDocument& document) const {
    // Both closures share one constant copy of the backend, plan and document, so the job may
    // outlive this call's arguments. The encoder's executor is copied as a plain pointer and must
    // still exist when the job runs.
    auto shared = std::make_shared<const std::tuple<PNGExportBackend, Plan, PreparedExportDocument>>(
        *this, plan, document);
    return ExportJob{formatID(),
                     [shared] {
                         const auto& [backend, plan, document] = *shared;
                         return backend.makeArtifact(document, plan);
                     },
                     [shared](const ExportByteSink& output) {
                         const auto& [backend, plan, document] = *shared;
                         return backend.writeArtifact(document, plan, output);
                     }};
}

std::expected<ExportArtifact, ExportFailure>
PNGExportBackend::makeArtifact(const PreparedExportDocument& document, const Plan& plan) const {
    std::expected<PNGImageEncoder::Rendered, ExportFailure> rendered = encoder.render(document, plan.pixels);
    if (!rendered)
        return std::unexpected(rendered.error());
    ExportReport report = reportOf(document, plan, *rendered);
    return ExportArtifact{std::move(rendered->data), std::move(report)};
}

std::expected<ExportReport, ExportFailure>
PNGExportBackend::writeArtifact(const PreparedExportDocument& document, const Plan& plan,
                                const ExportByteSink& output) const {
    // The encoder takes an empty output as a request to keep the bytes in its result, so without
    // this check the export would succeed with nothing written.
    if (!output)
        return std::unexpected(ExportFailure::of(ExportFailure::Kind::destinationWriteFailed));
    std::expected<PNGImageEncoder::Rendered, ExportFailure> rendered =
        encoder.render(document, plan.pixels, output);
    if (!rendered)
        return std::unexpected(rendered.error());
    // The rendered data is empty by now, all of it handed to the output; the report takes the
    // file's length from byteCount.
    return reportOf(document, plan, *rendered);
}

} // namespace vantiro
