/*
 * Checks the exact English wording that ExportMessages builds for the export sheet and for
 * failures. Size lines are formatted from raw numbers and an explicit locale, failures are turned
 * into text by their kind, and the notices of a report become one line apiece. The tests share no
 * state. The expected strings are complete, so a change of wording has to be made here too.
 */
#include "Vantiro/Export/ExportMessages.hpp"

#include <gtest/gtest.h>

using namespace vantiro;

namespace {

TEST(ExportMessages, SizeLineFollowsTheLocale) {
    struct Case {
        const char* label;
        QLocale locale;
        std::int64_t width, height, bytes;
        const char* line;
    };
    // The byte counts are four bytes per pixel: 2000 × 1000 × 4 = 8,000,000, and 8,000,000 /
    // 1,048,576 = 7.63, shown as 7.6 MiB. The locale changes the grouping mark and the decimal
    // mark, while the words stay English.
    const Case cases[] = {
        {"English (United States)", QLocale(QLocale::English, QLocale::UnitedStates), 2000, 1000, 8'000'000,
         "2,000 × 1,000 px — 7.6 MiB bitmap"},
        {"German: a decimal comma", QLocale(QLocale::German, QLocale::Germany), 2000, 1000, 8'000'000,
         "2.000 × 1.000 px — 7,6 MiB bitmap"},
        {"small", QLocale(QLocale::English, QLocale::UnitedStates), 800, 400, 1'280'000,
         "800 × 400 px — 1.2 MiB bitmap"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(ExportMessages::sizeStatusText(c.width, c.height, c.bytes, c.locale), c.line);
    }
}

TEST(ExportMessages, FailureTextsAndNoticeLines) {
    using Kind = ExportFailure::Kind;
    const ExportFailure write = ExportFailure::of(Kind::destinationWriteFailed);
    EXPECT_EQ(ExportMessages::failureTitle(write), "The file could not be written.");
    EXPECT_EQ(ExportMessages::failureDetailText(write),
              "Any file already at that destination was left unchanged.");
    EXPECT_EQ(ExportMessages::sheetStatusText(ExportFailure::of(Kind::invalidOptions)),
              "Enter a padding of 0 or more.");
    EXPECT_EQ(ExportMessages::sheetStatusText(ExportFailure::of(Kind::preparationPending)),
              "Calculating size…");
    EXPECT_EQ(ExportMessages::failureDetailText(ExportFailure::of(Kind::dimensionLimitExceeded)),
              "Each side has to be at most 32768 pixels.");
    EXPECT_EQ(ExportMessages::sheetStatusText(ExportFailure::of(Kind::bitmapMemoryLimitExceeded)),
              "Too large: at most 256 MiB of memory.");
    // In the sheet both failures share one text, but the detail text must still tell them apart.
    EXPECT_EQ(ExportMessages::sheetStatusText(ExportFailure::of(Kind::allocationFailed)),
              ExportMessages::sheetStatusText(ExportFailure::of(Kind::renderFailed)));
    EXPECT_NE(ExportMessages::failureDetailText(ExportFailure::of(Kind::allocationFailed)),
              ExportMessages::failureDetailText(ExportFailure::of(Kind::renderFailed)));

    ExportReport report;
    EXPECT_TRUE(ExportMessages::noticeLines(report).empty());
    // The counts 1, 2 and 0 show that a notice with a zero count still yields a line, and that the
    // lines keep the order of the notices.
    report.notices = {ExportNotice::omittedElements(1), ExportNotice::unembeddableFonts(2),
                      ExportNotice::rejectedPrimitives(0), ExportNotice::canvasColorFallback()};
    EXPECT_EQ(ExportMessages::noticeLines(report),
              (std::vector<std::string>{
                  "1 element could not be drawn and were left out.",
                  "2 fonts could not be embedded, so that text uses the viewer's own font.",
                  "0 shapes could not be drawn and were skipped.",
                  "The drawing's background color could not be read, so the standard one was used.",
              }));
}

} // namespace
