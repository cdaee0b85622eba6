/*
 * Turns export failures, notices and bitmap sizes into the sentences the user reads. A failure's
 * kind is looked up once in a table of three wordings, and the title, detail and status functions
 * each pick one of them, so a new kind is worded in a single place. Notices are worded one by one
 * from a report's list, with the noun fitted to the count. The functions keep no state, and only
 * the size line depends on a locale.
 */
#include "Vantiro/Export/ExportMessages.hpp"

#include <cmath>
#include <system_error>

namespace vantiro {

namespace {

using Kind = ExportFailure::Kind;

// The wordings of one failure: title and detail for the alert, status for the sheet's line. The
// pointers refer to literals and static constants, so they stay valid after the struct is returned
// by value.
struct FailureTexts {
    const char* title;
    const char* detail;
    const char* status;
};

// The pixel plan's fixed limits, written into the texts as constants.
FailureTexts texts(Kind kind) {
    // There is no default case, so a compiler that warns about unhandled enumerators can point at
    // a kind that has no texts yet.
    switch (kind) {
    case Kind::invalidSetting:
        return {"The export settings are not valid.",
                "One of the chosen format's settings is not a value it accepts.",
                "Enter a valid value for this format's settings."};
    case Kind::invalidOptions:
        return {"The export settings are not valid.", "Padding has to be a number of 0 or more.",
                "Enter a padding of 0 or more."};
    // The status reuses calculatingText, so in the sheet a pending measurement reads as progress
    // and not as an error.
    case Kind::preparationPending:
        return {"The export is not ready yet.", "The drawing is still being measured.",
                ExportMessages::calculatingText};
    case Kind::noExportableContent:
        return {"There is nothing to export.", "The selection or the drawing has no visible content.",
                "Nothing in this content choice can be exported."};
    case Kind::invalidBounds:
        return {"The export could not be generated.", "The exported area is not a valid size.",
                "The exported area is not a valid size."};
    case Kind::dimensionLimitExceeded:
        return {"The export would be too large.", "Each side has to be at most 32768 pixels.",
                "Too large: each side has to be at most 32768 pixels."};
    case Kind::bitmapMemoryLimitExceeded:
        return {"The export would be too large.", "The image would need more than 256 MiB of memory.",
                "Too large: at most 256 MiB of memory."};
    // Shares its title and status with renderFailed; only the detail tells the user that memory
    // ran out.
    case Kind::allocationFailed:
        return {"The export could not be generated.",
                "There was not enough memory to draw an image that size.",
                "This drawing cannot be turned into an image."};
    case Kind::renderFailed:
        return {"The export could not be generated.", "The drawing could not be turned into an image.",
                "This drawing cannot be turned into an image."};
    case Kind::encodingFailed:
        return {"The export could not be generated.",
                "The drawing could not be written in the chosen format.",
                "This drawing cannot be written in the chosen format."};
    case Kind::destinationWriteFailed:
        return {"The file could not be written.", "Any file already at that destination was left unchanged.",
                "The file could not be written."};
    }
    // Reached by a kind no case handles. The texts are empty and not null because the callers
    // build a std::string from them, which a null pointer would make undefined.
    return {"", "", ""};
}

// Only exactly 1 takes the singular: 1 gives "1 element", while 0 and 3 give "0 elements" and "3
// elements". The rest has to bring its own leading space.
std::string counted(std::int64_t count, const char* singular, const char* plural, const char* rest) {
    return std::to_string(count) + " " + (count == 1 ? singular : plural) + rest;
}

} // namespace

std::string ExportMessages::failureTitle(const ExportFailure& failure) {
    return texts(failure.kind).title;
}

std::string ExportMessages::failureDetailText(const ExportFailure& failure) {
    std::string detail = texts(failure.kind).detail;
    // A write the system refused also says why ("Permission denied"), under the fixed sentence.
    if (failure.kind == ExportFailure::Kind::destinationWriteFailed && failure.systemError != 0)
        detail += "\n" + std::generic_category().message(failure.systemError);
    return detail;
}

std::string ExportMessages::sheetStatusText(const ExportFailure& failure) {
    return texts(failure.kind).status;
}

std::string ExportMessages::sizeStatusText(std::int64_t pixelWidth, std::int64_t pixelHeight,
                                           std::int64_t byteCount, const QLocale& locale) {
    QLocale grouped = locale;
    // The caller's locale may have grouping switched off; the default options bring it back, on a
    // copy, so that 2000 reads "2,000" in English (United States).
    grouped.setNumberOptions(QLocale::DefaultNumberOptions);
    // Scaling by 2 to the power -20 turns bytes into MiB: 2,000 × 1,000 pixels at 4 bytes each are
    // 8,000,000 bytes, 7.629 MiB, shown as "7.6".
    const double mebibytes = std::ldexp(static_cast<double>(byteCount), -20);
    const QString size = std::isfinite(mebibytes) ? grouped.toString(mebibytes, 'f', 1) : QStringLiteral("?");
    return grouped.toString(static_cast<qlonglong>(pixelWidth)).toStdString() + " × " +
           grouped.toString(static_cast<qlonglong>(pixelHeight)).toStdString() + " px — " +
           size.toStdString() + " MiB bitmap";
}

std::string ExportMessages::noticeText(const ExportNotice& notice) {
    switch (notice.kind) {
    case ExportNotice::Kind::omittedElements:
        return counted(notice.count, "element", "elements", " could not be drawn and were left out.");
    case ExportNotice::Kind::rejectedPrimitives:
        return counted(notice.count, "shape", "shapes", " could not be drawn and were skipped.");
    case ExportNotice::Kind::replacedCharacters:
        return counted(notice.count, "character", "characters",
                       " could not be written in this format and were replaced.");
    case ExportNotice::Kind::unembeddableFonts:
        return counted(notice.count, "font", "fonts",
                       " could not be embedded, so that text uses the viewer's own font.");
    // The one notice whose count is not used.
    case ExportNotice::Kind::canvasColorFallback:
        return "The drawing's background color could not be read, so the standard one was used.";
    }
    return {};
}

std::vector<std::string> ExportMessages::noticeLines(const ExportReport& report) {
    std::vector<std::string> lines;
    lines.reserve(report.notices.size());
    // One line per notice, in the report's order; a kind noticeText doesn't know would give an
    // empty line.
    for (const ExportNotice& notice : report.notices)
        lines.push_back(noticeText(notice));
    return lines;
}

} // namespace vantiro
