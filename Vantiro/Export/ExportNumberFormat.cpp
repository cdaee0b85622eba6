/*
 * Writes numbers for the export sheet's fields and reads them back. Both directions go through the
 * same locale without grouping, so text written here parses again under the same locale. The exact
 * form depends on that: it parses the short text and falls back to more digits when the value was
 * lost.
 */
#include "Vantiro/Export/ExportNumberFormat.hpp"

#include <QString>

#include <cmath>

namespace vantiro {

namespace {

QLocale sheetLocale(const QLocale& locale) {
    QLocale plain = locale;
    // Omit governs writing, Reject governs reading: in English (United States) "1,000" is refused
    // instead of being read as 1000.
    plain.setNumberOptions(QLocale::OmitGroupSeparator | QLocale::RejectGroupSeparator);
    return plain;
}

// Fixed notation with the given fraction digits, trailing zeros and a bare decimal separator dropped.
std::string fixed(double value, const QLocale& locale, int digits) {
    const QLocale plain = sheetLocale(locale);
    QString text = plain.toString(value, 'f', digits);
    const QString point = plain.decimalPoint();
    // Zeros are dropped only behind a decimal separator: "2.5000" becomes "2.5" and "16.0000"
    // becomes "16", but a plain "100" would keep its zeros.
    if (text.contains(point)) {
        while (text.endsWith(plain.zeroDigit()))
            text.chop(1);
        if (text.endsWith(point))
            text.chop(point.size());
    }
    return text.toStdString();
}

} // namespace

std::string formatExportNumber(double value, const QLocale& locale) {
    if (!std::isfinite(value))
        return {};
    return fixed(value, locale, 4);
}

std::string formatExportNumberExactly(double value, const QLocale& locale) {
    // 0.00001 is first written as "0", which reads back as 0, so the shortest text that identifies
    // the double is used instead.
    std::string text = formatExportNumber(value, locale);
    if (text.empty() || parseExportNumber(text, locale) == value)
        return text;
    const QLocale plain = sheetLocale(locale);
    return plain.toString(value, 'f', QLocale::FloatingPointShortest).toStdString();
}

std::optional<double> parseExportNumber(std::string_view text, const QLocale& locale) {
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    if (text.empty())
        return std::nullopt;
    bool ok = false;
    const double value = sheetLocale(locale).toDouble(
        QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())), &ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

} // namespace vantiro
