// What an export produced: the notices of what it left out or replaced (the file is still written), the
// counts of its report, and the file's bytes.
#pragma once

#include "DrawExport/Contracts/ExportIdentifiers.hpp"

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace vantiro {

struct ExportNotice {
    enum class Kind {
        omittedElements,
        canvasColorFallback,
        rejectedPrimitives,
        replacedCharacters,
        unembeddableFonts
    };
    Kind kind = Kind::canvasColorFallback;
    // The count of every kind but canvasColorFallback, which has none (0).
    std::int64_t count = 0;

    static ExportNotice omittedElements(std::int64_t count) { return {Kind::omittedElements, count}; }
    static ExportNotice canvasColorFallback() { return {Kind::canvasColorFallback, 0}; }
    static ExportNotice rejectedPrimitives(std::int64_t count) { return {Kind::rejectedPrimitives, count}; }
    static ExportNotice replacedCharacters(std::int64_t count) { return {Kind::replacedCharacters, count}; }
    static ExportNotice unembeddableFonts(std::int64_t count) { return {Kind::unembeddableFonts, count}; }

    bool operator==(const ExportNotice&) const = default;
};

struct ExportReport {
    ExportFormatID formatID;
    std::int64_t elementCount = 0;
    std::int64_t omittedElementCount = 0;
    std::int64_t rejectedPrimitiveCount = 0;
    std::int64_t replacedCharacterCount = 0;
    std::int64_t embeddedFontCount = 0;
    std::int64_t pixelWidth = 0;
    std::int64_t pixelHeight = 0;
    std::int64_t bitmapByteCount = 0;
    std::int64_t byteCount = 0;
    std::vector<ExportNotice> notices; // in the order raised

    bool hasNotices() const { return !notices.empty(); }

    bool operator==(const ExportReport&) const = default;
};

struct ExportArtifact {
    std::string data;
    ExportReport report;

    bool operator==(const ExportArtifact&) const = default;
};

} // namespace vantiro
