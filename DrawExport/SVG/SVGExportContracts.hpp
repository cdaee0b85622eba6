// The SVG side of the export vocabulary: options, the stand-alone request, warnings, errors, the report and
// the written document, with their conversions to and from the notices, failures, reports and artifacts
// that every format shares.
#pragma once

#include "Platform/Concurrency/Executor.hpp"

#include "DrawExport/Contracts/ExportFailure.hpp"
#include "DrawExport/Contracts/ExportOptions.hpp"
#include "DrawExport/Contracts/ExportReport.hpp"
#include "DrawModel/Scene/SceneSnapshot.hpp"
#include "DrawModel/Values/ElementID.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

namespace vantiro {

struct SVGExportOptions {
    ExportCommonOptions common;
    bool embedFonts = true;

    // The default common options (whole drawing, padding 16, document background) with fonts embedded.
    static SVGExportOptions standard() { return {}; }

    bool operator==(const SVGExportOptions&) const = default;
};

struct SVGExportRequest {
    SceneSnapshot snapshot;
    std::unordered_set<ElementID> selectedIDs; // read for the selection scope
    SVGExportOptions options;
    // The threads a large drawing's render scene is built on; absent: the calling thread alone. Not part
    // of what the request asks for, so equality ignores it.
    Executor* executor = nullptr;

    bool operator==(const SVGExportRequest& other) const {
        return snapshot == other.snapshot && selectedIDs == other.selectedIDs && options == other.options;
    }
};

struct SVGExportWarning {
    enum class Kind { omittedElements, replacedCharacters, unembeddableFonts, canvasColorFallback };
    Kind kind = Kind::canvasColorFallback;
    std::int64_t count = 0; // 0 for canvasColorFallback

    static SVGExportWarning omittedElements(std::int64_t count) { return {Kind::omittedElements, count}; }
    static SVGExportWarning replacedCharacters(std::int64_t count) {
        return {Kind::replacedCharacters, count};
    }
    static SVGExportWarning unembeddableFonts(std::int64_t count) { return {Kind::unembeddableFonts, count}; }
    static SVGExportWarning canvasColorFallback() { return {Kind::canvasColorFallback, 0}; }

    // Nothing for rejectedPrimitives, which the SVG output has no use for.
    static std::optional<SVGExportWarning> from(const ExportNotice& notice);
    static std::vector<SVGExportWarning> from(const std::vector<ExportNotice>& notices);
    ExportNotice notice() const;

    bool operator==(const SVGExportWarning&) const = default;
};

enum class SVGExportError {
    invalidOptions,
    noExportableContent,
    invalidBounds,
    serializationFailed,
    destinationWriteFailed
};

namespace SVGExportErrors {
SVGExportError from(const ExportFailure& failure);
} // namespace SVGExportErrors

struct SVGExportReport {
    std::int64_t elementCount = 0;
    std::int64_t omittedElementCount = 0;
    std::int64_t replacedCharacterCount = 0;
    std::int64_t embeddedFontCount = 0; // distinct fonts
    std::int64_t byteCount = 0;
    std::vector<SVGExportWarning> warnings;

    bool hasWarnings() const { return !warnings.empty(); }
    static SVGExportReport from(const ExportReport& report);

    bool operator==(const SVGExportReport&) const = default;
};

struct SVGDocument {
    std::string data; // the UTF-8 bytes of the SVG text
    SVGExportReport report;

    // The format-neutral artifact: format "svg", no rejected primitives, no pixel or bitmap sizes.
    ExportArtifact artifact() const&;
    ExportArtifact artifact() &&;

    bool operator==(const SVGDocument&) const = default;
};

} // namespace vantiro
