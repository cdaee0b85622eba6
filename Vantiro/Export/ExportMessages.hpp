// Every user-visible text of the export flow: the failure and notice alerts, the sheet's status line for
// a failure, and the size line of a bitmap export. The alerts are a replaceable record of two operations;
// the texts are plain functions of export values. Fixed English; numbers in the size line follow the
// user's locale.
#pragma once

#include "DrawExport/Contracts/ExportFailure.hpp"
#include "DrawExport/Contracts/ExportReport.hpp"

#include <QLocale>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class QWidget;

namespace vantiro {

struct ExportMessages {
    // Each takes the window the alert belongs to, or none.
    std::function<void(const ExportFailure&, QWidget*)> presentFailure;
    std::function<void(const ExportReport&, QWidget*)> presentNotices;

    // The message boxes, window-modal on the window when there is one.
    static ExportMessages live();

    static std::string failureTitle(const ExportFailure& failure);
    // For a write the system refused, its reason follows the fixed sentence on a line of its own.
    static std::string failureDetailText(const ExportFailure& failure);
    static std::string sheetStatusText(const ExportFailure& failure);
    // "2,000 × 1,000 px — 7.6 MiB bitmap" in English (United States): the locale's grouping and decimal
    // separator.
    static std::string sizeStatusText(std::int64_t pixelWidth, std::int64_t pixelHeight,
                                      std::int64_t byteCount, const QLocale& locale);
    static std::string noticeText(const ExportNotice& notice);
    static std::vector<std::string> noticeLines(const ExportReport& report);

    static constexpr const char* noticesTitle = "The file was exported with some content left out.";
    static constexpr const char* calculatingText = "Calculating size…";
};

} // namespace vantiro
