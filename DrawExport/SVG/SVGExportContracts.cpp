/*
 * Translates between the vocabulary shared by all export formats and the narrower SVG one, in both
 * directions. Inbound, notices, failures and reports lose whatever SVG has no word for. Outbound,
 * a written document becomes a shared artifact, and its warnings turn back into notices one by
 * one. The conversions hold no state and depend on no order of calls.
 */
#include "DrawExport/SVG/SVGExportContracts.hpp"

namespace vantiro {

// Having no default case lets a compiler warn when a new notice kind is left out here. The return
// after the switch serves only a value outside the enumeration.
std::optional<SVGExportWarning> SVGExportWarning::from(const ExportNotice& notice) {
    using Notice = ExportNotice::Kind;
    switch (notice.kind) {
    case Notice::omittedElements:
        return omittedElements(notice.count);
    case Notice::canvasColorFallback:
        return canvasColorFallback();
    case Notice::rejectedPrimitives:
        return std::nullopt;
    case Notice::replacedCharacters:
        return replacedCharacters(notice.count);
    case Notice::unembeddableFonts:
        return unembeddableFonts(notice.count);
    }
    return std::nullopt;
}

std::vector<SVGExportWarning> SVGExportWarning::from(const std::vector<ExportNotice>& notices) {
    std::vector<SVGExportWarning> warnings;
    // An upper bound, since dropped notices leave the result shorter. The order of the rest is
    // kept.
    warnings.reserve(notices.size());
    for (const ExportNotice& notice : notices)
        if (std::optional<SVGExportWarning> warning = from(notice))
            warnings.push_back(*warning);
    return warnings;
}

ExportNotice SVGExportWarning::notice() const {
    switch (kind) {
    case Kind::omittedElements:
        return ExportNotice::omittedElements(count);
    case Kind::replacedCharacters:
        return ExportNotice::replacedCharacters(count);
    case Kind::unembeddableFonts:
        return ExportNotice::unembeddableFonts(count);
    // The fallback carries no count, so it shares the return below with values outside the
    // enumeration.
    case Kind::canvasColorFallback:
        break;
    }
    return ExportNotice::canvasColorFallback();
}

// Several shared kinds fold into one SVG error, so the original kind cannot be recovered from the
// result. For example, a bitmap memory limit and a dimension limit both come out as invalidBounds.
SVGExportError SVGExportErrors::from(const ExportFailure& failure) {
    using Kind = ExportFailure::Kind;
    switch (failure.kind) {
    case Kind::invalidOptions:
    case Kind::preparationPending:
    case Kind::invalidSetting:
        return SVGExportError::invalidOptions;
    case Kind::noExportableContent:
        return SVGExportError::noExportableContent;
    case Kind::invalidBounds:
    case Kind::dimensionLimitExceeded:
    case Kind::bitmapMemoryLimitExceeded:
        return SVGExportError::invalidBounds;
    case Kind::allocationFailed:
    case Kind::renderFailed:
    case Kind::encodingFailed:
        return SVGExportError::serializationFailed;
    case Kind::destinationWriteFailed:
        return SVGExportError::destinationWriteFailed;
    }
    return SVGExportError::serializationFailed;
}

SVGExportReport SVGExportReport::from(const ExportReport& report) {
    // The values are matched by position to the fields of SVGExportReport. The first five share
    // one type, so a swapped pair would still compile.
    return SVGExportReport{
        report.elementCount,      report.omittedElementCount, report.replacedCharacterCount,
        report.embeddedFontCount, report.byteCount,           SVGExportWarning::from(report.notices)};
}

namespace {

ExportReport svgArtifactReport(const SVGExportReport& svg) {
    // Fields not assigned below keep their defaults, among them the rejected primitives and the
    // pixel sizes.
    ExportReport report;
    report.formatID = ExportFormatID{"svg"};
    report.elementCount = svg.elementCount;
    report.omittedElementCount = svg.omittedElementCount;
    report.replacedCharacterCount = svg.replacedCharacterCount;
    report.embeddedFontCount = svg.embeddedFontCount;
    report.byteCount = svg.byteCount;
    report.notices.reserve(svg.warnings.size());
    for (const SVGExportWarning& warning : svg.warnings)
        report.notices.push_back(warning.notice());
    return report;
}

} // namespace

ExportArtifact SVGDocument::artifact() const& {
    return ExportArtifact{data, svgArtifactReport(report)};
}

// For a document about to be discarded: the text is moved rather than copied, so data must not be
// relied on afterwards.
ExportArtifact SVGDocument::artifact() && {
    ExportReport converted = svgArtifactReport(report);
    return ExportArtifact{std::move(data), std::move(converted)};
}

} // namespace vantiro
